// What the program registers: every window a lookup may ask for opens, and every menu item
// a subsystem registers a window under is on the main menu and answered.
#include "app_fixture.h"
#include "app/menudef.h"
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "billing/ui/billingwindows.h"
#include "browse/ui/tbrowserform.h"
#include "browse/windownames.h"
#include "masterdata/ui/masterdatawindows.h"

namespace tovrin::test {
namespace {

class WiringTest : public AppTest {};

TEST_F(WiringTest, EveryLookupAndMenuNameIsRegistered)
{
    TFormPropMan main(session, *data);
    ProgramWindows shared;
    ConnectSubsystems(main, session, *data, shared);
    ASSERT_TRUE(shared.masterData);
    ASSERT_TRUE(shared.billing);

    for (const QString &name : WindowName::Lookups()) {
        TBrowserForm *form = shared.masterData->form(name);
        ASSERT_NE(form, nullptr) << name.toStdString();
        EXPECT_EQ(form->controller()->def().formName, name) << "the window answers to its own name";
    }
    EXPECT_EQ(shared.masterData->form(QStringLiteral("TNincsIlyenForm")), nullptr);

    for (const QString &item : MenuItemName::Registered()) {
        EXPECT_NE(FindMenuItem(item), nullptr) << item.toStdString() << " is not on the main menu";
        EXPECT_TRUE(main.menuDispatch().has(item)) << item.toStdString() << " has no window";
    }
}

} // namespace
} // namespace tovrin::test
