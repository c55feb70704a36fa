// Commands and their enabling along the route of targets.
#include "framework/CommandRoute.h"
#include "framework/CommandTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// Handles the ids it is given; an id with an update state answers enabling too.
class Target final : public fw::CommandTarget
{
public:
    // The log is kept by reference and shared by the targets of a test, so it must outlive them
    // and shows the order in which they ran.
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    std::vector<int> handles;
    std::map<int, bool> enabled; // update handlers: id -> enabled

    bool OnCommand(int id) override
    {
        // Returning false passes the command on; only a target that really runs it enters its name
        // in the log.
        if (!HandlesCommand(id))
            return false;
        m_log.push_back(m_name);
        return true;
    }
    bool OnUpdateCommand(int id, fw::CommandState& state) override
    {
        const auto found = enabled.find(id);
        // An id without an entry leaves the state untouched and returns false, so the route looks
        // further for an answer.
        if (found == enabled.end())
            return false;
        state.Enable(found->second);
        // The check mark follows the enabling, so one entry serves to test both.
        state.SetCheck(found->second);
        return true;
    }
    bool HandlesCommand(int id) const override { return std::ranges::find(handles, id) != handles.end(); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

} // namespace

TEST(CommandRoute, TheFirstTargetThatHandlesACommandRunsIt)
{
    std::vector<std::string> log;
    Target view("view", log), document("document", log), frame("frame", log), application("application", log);
    view.handles = {1};
    document.handles = {1, 2};
    application.handles = {1, 2, 3};
    // The order given is the order of asking. The null entry must be skipped, and the frame, which
    // handles nothing, passed over.
    const fw::CommandRoute route({&view, &document, nullptr, &frame, &application});

    EXPECT_TRUE(route.Execute(1));
    EXPECT_TRUE(route.Execute(2));
    EXPECT_TRUE(route.Execute(3));
    EXPECT_FALSE(route.Execute(4)) << "nobody handles it";
    // One name for each command that ran: the document and the application also handle 1, but the
    // view came first.
    EXPECT_EQ(log, (std::vector<std::string>{"view", "document", "application"}));
}

TEST(CommandRoute, EnablingFollowsTheSameRouteAndADisabledCommandRunsNowhere)
{
    std::vector<std::string> log;
    Target view("view", log), application("application", log);
    application.handles = {1, 2, 3};
    view.enabled = {{1, false}};       // the view disables what the application would run
    application.enabled = {{2, true}}; // an update handler of its own
    const fw::CommandRoute route({&view, &application});

    EXPECT_FALSE(route.Query(1).IsEnabled());
    // Execute respects the enabling: the application could run 1, but the view's answer stops the
    // command before it gets there.
    EXPECT_FALSE(route.Execute(1));
    EXPECT_TRUE(route.Query(2).IsEnabled());
    EXPECT_TRUE(route.Query(2).IsChecked());
    // With no update handler anywhere, HandlesCommand decides: the application handles 3, so it is
    // enabled, while 4 is not.
    EXPECT_TRUE(route.Query(3).IsEnabled()) << "handled without an update handler: enabled";
    EXPECT_FALSE(route.Query(4).IsEnabled()) << "handled by nobody: disabled";
    EXPECT_TRUE(route.Execute(3));
    // A single entry, from command 3, confirms that the disabled command 1 ran in neither target.
    EXPECT_EQ(log, (std::vector<std::string>{"application"}));
}
