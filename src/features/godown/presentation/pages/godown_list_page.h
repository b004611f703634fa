#pragma once

#include "features/master/presentation/pages/master_list_page.h"

// The godowns and warehouses screen ("/godowns").
class GodownListPage : public MasterListPage {
    Q_OBJECT
public:
    explicit GodownListPage(QWidget* parent = nullptr);
};
