#pragma once

#include "features/master/presentation/pages/master_list_page.h"

// The units of measure screen ("/units").
class UnitListPage : public MasterListPage {
    Q_OBJECT
public:
    explicit UnitListPage(QWidget* parent = nullptr);
};
