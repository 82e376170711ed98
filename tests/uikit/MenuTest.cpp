// The header under test comes first, so it must compile on its own.
#include "uikit/Menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>

#include "uikit/CmdUI.h"

namespace {

// A bar like the main menu: popups with submenus, separators between items.
class MenuModel : public ::testing::Test {
protected:
    MenuModel()
    {
        menu.LoadMenu({
            {"File", {{"Export", 32802}, {"Error History", 32806}, {}, {"Exit", 57665}}},
            {"Tools",
             {{"Record", {{"Set Record", 32794}, {"Start", 32780}, {"Stop", 32781}}},
              {"Languages", {{"Chinese", 32861}, {"French", 32866}, {"English", 32775}}},
              {},
              {"Report", 32774}}},
        });
    }
    QMenuBar bar;
    CMenu menu{&bar};
};

TEST_F(MenuModel, ItemsAreFoundByCommandInSubmenusAndByPositionCountingSeparators)
{
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    CMenu tools = menu.GetSubMenu(1);
    EXPECT_EQ(tools.GetMenuItemCount(), 4);
    EXPECT_EQ(tools.GetMenuItemID(0), kMenuItemNotFound);  // a popup
    EXPECT_EQ(tools.GetMenuItemID(2), 0u);                 // a separator
    EXPECT_EQ(tools.GetMenuItemID(3), 32774u);
    EXPECT_EQ(tools.GetMenuItemID(4), kMenuItemNotFound);
    EXPECT_EQ(menu.GetSubMenu(0).GetMenuItemID(3), 57665u);

    EXPECT_EQ(menu.GetMenuString(32866, MF_BYCOMMAND), "French");  // two levels down
    EXPECT_EQ(tools.GetMenuString(1, MF_BYPOSITION), "Languages");
    EXPECT_EQ(menu.FindItem(4242, MF_BYCOMMAND), nullptr);
}

TEST_F(MenuModel, TextChangesKeepIdsAndSubmenus)
{
    EXPECT_TRUE(menu.ModifyMenu(32780, MF_BYCOMMAND, "Aufzeichnung starten"));
    EXPECT_EQ(CommandIdOf(menu.FindItem(32780, MF_BYCOMMAND)), 32780u);
    EXPECT_EQ(menu.GetMenuString(32780, MF_BYCOMMAND), "Aufzeichnung starten");

    CMenu tools = menu.GetSubMenu(1);
    EXPECT_TRUE(tools.ModifyMenu(0, MF_BYPOSITION, "Aufzeichnung"));
    EXPECT_EQ(tools.GetMenuString(0, MF_BYPOSITION), "Aufzeichnung");
    EXPECT_EQ(tools.GetSubMenu(0).GetMenuItemCount(), 3);

    EXPECT_FALSE(menu.ModifyMenu(4242, MF_BYCOMMAND, "x"));
    EXPECT_FALSE(tools.ModifyMenu(9, MF_BYPOSITION, "x"));
}

TEST_F(MenuModel, RemovalTakesTheItemOutOfItsSubmenuOnce)
{
    EXPECT_TRUE(menu.RemoveMenu(32866, MF_BYCOMMAND));
    EXPECT_FALSE(menu.RemoveMenu(32866, MF_BYCOMMAND));  // already gone: nothing happens
    CMenu languages = menu.GetSubMenu(1).GetSubMenu(1);
    ASSERT_EQ(languages.GetMenuItemCount(), 2);
    EXPECT_EQ(languages.GetMenuItemID(1), 32775u);

    // Positions after a removal close up.
    CMenu tools = menu.GetSubMenu(1);
    EXPECT_TRUE(tools.RemoveMenu(3, MF_BYPOSITION));
    EXPECT_EQ(tools.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.FindItem(32774, MF_BYCOMMAND), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MenuModel, EnableAndCheckReturnThePreviousState)
{
    EXPECT_EQ(menu.EnableMenuItem(32794, MF_BYCOMMAND | MF_GRAYED), unsigned(MF_ENABLED));
    EXPECT_EQ(menu.EnableMenuItem(32794, MF_BYCOMMAND | MF_GRAYED), unsigned(MF_GRAYED));
    EXPECT_FALSE(menu.FindItem(32794, MF_BYCOMMAND)->isEnabled());
    EXPECT_EQ(menu.EnableMenuItem(32794, MF_BYCOMMAND | MF_ENABLED), unsigned(MF_GRAYED));
    EXPECT_TRUE(menu.FindItem(32794, MF_BYCOMMAND)->isEnabled());

    EXPECT_EQ(menu.CheckMenuItem(32775, MF_BYCOMMAND | MF_CHECKED), unsigned(MF_UNCHECKED));
    EXPECT_EQ(menu.GetMenuState(32775, MF_BYCOMMAND), unsigned(MF_CHECKED));
    EXPECT_EQ(menu.CheckMenuItem(32775, MF_BYCOMMAND | MF_UNCHECKED), unsigned(MF_CHECKED));

    EXPECT_EQ(menu.EnableMenuItem(4242, MF_BYCOMMAND | MF_GRAYED), kMenuItemNotFound);
    EXPECT_EQ(menu.CheckMenuItem(4242, MF_BYCOMMAND), kMenuItemNotFound);
}

} // namespace
