#pragma once

#include "core/providers/navigation_provider.h"
#include "core/providers/settings_provider.h"
#include "core/providers/shortcut_provider.h"
#include "core/providers/state_holder_registry.h"
#include "core/widgets/app_confirm_dialog.h"
#include "features/auth/presentation/providers/auth_provider.h"
#include "features/category/presentation/providers/category_provider.h"
#include "features/customer/presentation/providers/customer_provider.h"
#include "features/dashboard/presentation/providers/dashboard_provider.h"
#include "features/dues/presentation/providers/dues_provider.h"
#include "features/godown/presentation/providers/godown_provider.h"
#include "features/inventory/presentation/providers/inventory_provider.h"
#include "features/ledger/presentation/providers/ledger_provider.h"
#include "features/partnership/presentation/providers/partner_provider.h"
#include "features/pos/presentation/providers/pos_provider.h"
#include "features/product/presentation/providers/product_provider.h"
#include "features/purchase/presentation/providers/purchase_provider.h"
#include "features/sales/presentation/providers/sales_provider.h"
#include "features/supplier/presentation/providers/supplier_provider.h"
#include "features/sync/presentation/providers/sync_provider.h"
#include "features/unit/presentation/providers/unit_provider.h"
#include "support/database_reads.h"
#include "support/platform_fixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The state holders the shell and its pages look up, in a registry of the test's own, over the
// fake seams.
class ShellFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        registry = std::make_unique<StateHolderRegistry>();
        registry->add<NavigationProvider>();
        registry->add<SettingsProvider>();
        registry->add<ShortcutProvider>();
        registry->add<DashboardProvider>();
        registry->add<DuesProvider>();
        // The catalogue screens' and the product form's.
        registry->add<CategoryProvider>();
        registry->add<UnitProvider>();
        registry->add<GodownProvider>();
        // The POS screen's, made when "/pos" is first shown.
        registry->add<ProductProvider>();
        registry->add<PosProvider>();
        registry->add<SalesProvider>();
        registry->add<InventoryProvider>();
        registry->add<LedgerProvider>();
        registry->add<SupplierProvider>();
        registry->add<CustomerProvider>();
        registry->add<PurchaseProvider>();
        // The settings screen's.
        registry->add<AuthProvider>();
        registry->add<SyncProvider>();
        registry->add<PartnerProvider>();
    }
    void TearDown() override {
        registry.reset();
        PlatformFixture::TearDown();
    }

    // Shows a top-level widget at a size and makes it the active window, so it has the keyboard.
    static void showActive(QWidget& widget, int width, int height = 700) {
        widget.resize(width, height);
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
        settle();
    }
    // Runs what was scheduled for the next frames, and takes the answers of the reads it handed to the
    // database worker.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        waitForDatabaseReads();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The visible dialog of that type over `scope`, made the active window so it has the keyboard.
    template <class Dialog> static Dialog* openDialog(const QWidget& scope) {
        for (Dialog* dialog : scope.findChildren<Dialog*>()) {
            if (!dialog->isVisible())
                continue;
            settle();
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            settle();
            return dialog;
        }
        return nullptr;
    }
    // The confirmation question on screen, if one is.
    static AppConfirmDialog* confirmDialog() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<AppConfirmDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    SettingsProvider& settings() { return registry->get<SettingsProvider>(); }
    NavigationProvider& navigation() { return registry->get<NavigationProvider>(); }

    std::unique_ptr<StateHolderRegistry> registry;
};
