/*
 * Shortens texts for error messages by whole UTF-8 characters and puts them in quotes.
 */
#include "formats/MessageText.h"

#include "units/Utf8Text.h"

#include <algorithm>

std::string CutForMessage(std::string_view text)
{
    std::size_t nEnd = 0;
    // The step is at least one byte, so the loop moves on even where the sequence length comes
    // back as 0.
    for (std::size_t nCharacters = 0; nEnd < text.size() && nCharacters < MESSAGE_TEXT_CHARACTERS; ++nCharacters)
        nEnd += std::max<std::size_t>(Utf8SequenceLength(text, nEnd), 1);
    if (nEnd >= text.size())
        return std::string(text);
    return std::string(text.substr(0, nEnd)) + "...";
}

std::string QuotedForMessage(std::string_view text)
{
    const std::string shown = CutForMessage(text);
    if (shown.size() == text.size())
        return "\"" + shown + "\"";
    return "\"" + shown + "\" (" + std::to_string(text.size()) + " bytes)";
}
