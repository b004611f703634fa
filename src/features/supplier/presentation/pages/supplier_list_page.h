#pragma once

#include "features/party/presentation/pages/party_list_page.h"

// The "/suppliers" screen over SupplierProvider.
class SupplierListPage : public PartyListPage {
    Q_OBJECT
public:
    explicit SupplierListPage(QWidget* parent = nullptr);
};
