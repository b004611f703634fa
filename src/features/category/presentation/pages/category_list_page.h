/*
 * Adds nothing to MasterListPage but a constructor that configures it for categories.
 */
#pragma once

#include "features/master/presentation/pages/master_list_page.h"

// The categories screen ("/categories").
class CategoryListPage : public MasterListPage {
    Q_OBJECT
public:
    explicit CategoryListPage(QWidget* parent = nullptr);
};
