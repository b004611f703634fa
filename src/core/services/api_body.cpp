/*
 * Turns its input into JSON bytes at construction; fromJsonText() takes its bytes over without
 * parsing or checking them.
 */
#include "core/services/api_body.h"

#include <QJsonDocument>

ApiBody::ApiBody(const OrderedJsonWriter::Pairs& members)
    : _json(OrderedJsonWriter::object(members).toUtf8()) {}

ApiBody::ApiBody(const QJsonObject& object) : _json(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

ApiBody ApiBody::fromJsonText(const QByteArray& json) {
    ApiBody body;
    body._json = json;
    return body;
}
