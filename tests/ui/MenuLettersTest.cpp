// Every item of every menu and popup menu has a key letter of its own
// within its menu, so that Alt and the letter (or the letter in an open
// menu) reaches exactly one item.
#include "res/FrameTables.h"
#include "res/PopupMenus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace
{

// The letter after '&' ("&&" is an ampersand shown), lower case; 0 for none.
char KeyLetter(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

// Fails for an item without a letter and for a letter two items share.
void ExpectOwnLetters(const std::string& menu, const std::vector<std::string>& texts)
{
    std::map<char, std::string> taken;
    for (const std::string& text : texts)
    {
        const char letter = KeyLetter(text);
        EXPECT_NE(letter, 0) << menu << ": \"" << text << "\" has no key letter";
        if (letter == 0)
            continue;
        const auto [found, isNew] = taken.emplace(letter, text);
        EXPECT_TRUE(isNew) << menu << ": '" << letter << "' is the letter of \"" << found->second << "\" and of \""
                           << text << "\"";
    }
}

} // namespace

TEST(MenuLetters, KeyLetterIsTheLetterAfterTheFirstSingleAmpersand)
{
    EXPECT_EQ(KeyLetter("&Paste"), 'p');
    EXPECT_EQ(KeyLetter("Und&o\tCtrl+Z"), 'o');
    EXPECT_EQ(KeyLetter("Salt && &Pepper"), 'p');
    EXPECT_EQ(KeyLetter("Help..."), 0);
    EXPECT_EQ(KeyLetter("A&"), 0);
}

TEST(MenuLetters, EveryItemOfEveryMenuHasALetterOfItsOwn)
{
    for (const fw::MenuTemplate* menu : MenuTables())
    {
        const std::string name = "menu " + std::to_string(menu->id);
        std::vector<std::string> titles;
        for (const fw::PopupTemplate& popup : menu->popups)
        {
            titles.emplace_back(popup.text);
            std::vector<std::string> items;
            for (const fw::MenuItemTemplate& item : popup.items)
            {
                if (item.id != 0)
                    items.emplace_back(item.text);
            }
            ExpectOwnLetters(name + " " + popup.text, items);
        }
        ExpectOwnLetters(name + " bar", titles);
    }
}

TEST(MenuLetters, EveryItemOfEveryPopupMenuOfTheViewsHasALetterOfItsOwn)
{
    const struct
    {
        ViewPopup popup;
        const char* name;
    } popups[] = {
        {ViewPopup::TreeItem, "tree item menu"},
        {ViewPopup::TreeDatabase, "tree database menu"},
        {ViewPopup::ListRow, "list row menu"},
        {ViewPopup::ListBackground, "list background menu"},
    };
    for (const auto& p : popups)
    {
        const fw::PopupMenu menu = BuildViewPopup(p.popup);
        std::vector<std::string> items;
        for (const fw::PopupMenu::Item& item : menu.Items())
        {
            if (item.id != 0)
                items.push_back(item.text);
        }
        EXPECT_FALSE(items.empty()) << p.name;
        ExpectOwnLetters(p.name, items);
    }
}
