#pragma once

#include "core/enums/gst_registration_type.h"

#include <QString>

// Everything the supplier and customer screens and forms do differently, stated once; the list page,
// its table model and the form dialog read their texts and choices from here.
struct PartyKind {
    bool isSupplier = true;
    // Suppliers have a contact person (a table column, a form field and a card line).
    bool hasContactPerson = true;
    QString searchHint;
    QString addButton;
    QString loadingText;
    QString emptyIcon;
    QString emptyTitle;
    QString emptyHint;
    QString nameColumn;
    QString editTip;
    QString deactivateTip;
    QString confirmTitle;
    // The confirmation's text before the quoted name ("Are you sure you want to deactivate supplier ").
    QString confirmLead;
    qreal dialogWidth = 540;
    QString addTitle;
    QString editTitle;
    QString firstHeading;
    QString nameLabel;
    QString nameHint;
    QString nameRequired;
    QString phoneLabel;
    QString gstinLabel;
    QString stateLabel;
    QString addressLabel;
    QString addressHint;
    QString createButton;
    QString updateButton;
    GstRegistrationType newRegistrationType;
    // A valid GSTIN, or one that chooses another state, also turns "UNREGISTERED" into "REGULAR".
    bool gstinRegisters = false;

    static const PartyKind& supplier();
    static const PartyKind& customer();
};
