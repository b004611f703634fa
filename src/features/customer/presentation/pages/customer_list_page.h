#pragma once

#include "features/party/presentation/pages/party_list_page.h"

// The "/customers" screen over CustomerProvider.
class CustomerListPage : public PartyListPage {
    Q_OBJECT
public:
    explicit CustomerListPage(QWidget* parent = nullptr);
};
