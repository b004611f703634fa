/*
 * Builds responses by hand and checks how the envelope reads them: decoding the body, judging
 * success, and giving out data, message and field errors. The one helper makes each response, so a
 * case needs to state only a status, a content type and a body. The last test uses no response: it
 * gives JSON text straight to the reader of written key order.
 */
#include "core/services/api_response.h"
#include "core/services/cloud_envelope.h"
#include "core/utils/json_member_order.h"

#include <gtest/gtest.h>

namespace {
ApiResponse answer(int status, const QByteArray& contentType, const QByteArray& body) {
    ApiResponse::Headers headers;
    // A null content type leaves the header out altogether, whereas an empty one would still send
    // it.
    if (!contentType.isNull())
        headers.append({"content-type", contentType});
    return ApiResponse(status, headers, body);
}
} // namespace

TEST(CloudEnvelopeTest, BodyIsDecodedByTheDeclaredCharset) {
    struct Case {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        std::optional<QString> message; // none: no body
    };
    // The bytes e2 82 b9 are one rupee sign in UTF-8 but three characters in Latin-1, so the same
    // body proves which charset was used. A lone e9 is é in Latin-1 and malformed in UTF-8.
    const QList<Case> cases{
        {"json defaults to UTF-8", "application/json", "{\"message\":\"\xe2\x82\xb9 5\"}",
         QStringLiteral("₹ 5")},
        {"declared Latin-1", "application/json; charset=ISO-8859-1", "{\"message\":\"caf\xe9\"}",
         QStringLiteral("café")},
        {"quoted charset", "application/json; charset=\"utf-8\"", "{\"message\":\"ok\"}",
         QStringLiteral("ok")},
        {"other types default to Latin-1", "text/plain", "{\"message\":\"\xe2\x82\xb9\"}",
         QString::fromLatin1("\xe2\x82\xb9")},
        {"no content type is Latin-1 too", QByteArray(), "{\"message\":\"\xe9\"}", QStringLiteral("é")},
        {"malformed UTF-8 is no body", "application/json", "{\"message\":\"\xff\xfe\"}", std::nullopt},
        {"unknown charset is no body", "application/json; charset=x-no-such-thing", "{\"message\":\"a\"}",
         std::nullopt},
        {"not JSON is no body", "text/html", "<html>Bad gateway</html>", std::nullopt},
        {"a list is no body", "application/json", "[{\"message\":\"a\"}]", std::nullopt},
    };
    for (const Case& c : cases) {
        const CloudEnvelope envelope(answer(400, c.contentType, c.body));
        // Both are checked, since a body that cannot be read must also give no message, not an
        // empty one.
        EXPECT_EQ(envelope.hasBody(), c.message.has_value()) << c.name;
        EXPECT_EQ(envelope.message(), c.message) << c.name;
    }
}

TEST(CloudEnvelopeTest, SuccessNeedsTheExpectedStatusAndTheSuccessMark) {
    struct Case {
        int status;
        int expected;
        QByteArray body;
        bool success;
    };
    // Either mark is enough: "success":true wins even beside "status":"error". The mark must match
    // exactly, so the text "true" and the upper-case "SUCCESS" fail. The status must equal the
    // expected one, so 200 fails where 201 is wanted.
    const QList<Case> cases{
        {200, 200, R"({"status":"success"})", true},
        {200, 200, R"({"success":true})", true},
        {201, 201, R"({"status":"error","success":true})", true},
        {200, 200, R"({"status":"error","message":"no"})", false},
        {200, 200, R"({"success":"true"})", false},
        {200, 200, R"({"status":"SUCCESS"})", false},
        {200, 201, R"({"status":"success"})", false},
        {500, 200, R"({"status":"success"})", false},
        {200, 200, R"("success")", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CloudEnvelope(answer(c.status, "application/json", c.body)).isSuccess(c.expected),
                  c.success)
            << c.status << " " << c.body.constData();
}

TEST(CloudEnvelopeTest, DataAndMessageReadLeniently) {
    const CloudEnvelope full(
        answer(200, "application/json", R"({"status":"success","message":404,"data":{"a":1}})"));
    // A number sent as the message is turned into text.
    EXPECT_EQ(full.data(), (QJsonObject{{"a", 1}}));
    EXPECT_EQ(full.message(), QStringLiteral("404"));
    const CloudEnvelope bare(
        answer(200, "application/json", R"({"status":"success","message":null,"data":[1]})"));
    // A list in place of the data object reads as an empty object, and a null message as none.
    EXPECT_TRUE(bare.data().isEmpty());
    EXPECT_EQ(bare.message(), std::nullopt);
}

TEST(CloudEnvelopeTest, ErrorsGiveOneLinePerFieldInTheOrderSent) {
    const CloudEnvelope envelope(answer(422, "application/json", R"({"errors":{
        "password":["Too short.","Needs a digit."],
        "email":"Taken.",
        "empty":[],
        "nothing":null,
        "code":[7],
        "business_name":["Required."]}})"));
    // A list gives only its first entry, a plain value gives itself, and empty or null fields give
    // no line. Sorted keys, as QJsonObject keeps them, would put "Required." first.
    EXPECT_EQ(envelope.errorsText(), QStringLiteral("Too short.\nTaken.\n7\nRequired."));

    // With no line to show the result is nullopt, not an empty string.
    for (const QByteArray& body : {QByteArray(R"({"errors":{}})"), QByteArray(R"({"errors":{"a":[]}})"),
                                   QByteArray(R"({"errors":["x"]})"), QByteArray(R"({"message":"m"})")})
        EXPECT_EQ(CloudEnvelope(answer(422, "application/json", body)).errorsText(), std::nullopt)
            << body.constData();
}

TEST(JsonMemberOrderTest, ReadsTheWrittenOrderOfANestedObject) {
    struct Case {
        const char* text;
        QStringList keys;
    };
    // Brackets and escaped quotes inside strings must not end an object, and "errors" counts only
    // as a key of the outermost object. Escaped keys are decoded, the last of two equal members
    // wins, and text that is cut off gives no keys.
    const QList<Case> cases{
        {R"({"errors":{"z":1,"a":{"q":[1,{"r":"}"}]},"m":"x\"y"}})", {"z", "a", "m"}},
        {R"( { "data" : [ "errors", {"errors":{"no":1}} ] , "errors" : { "b\u00e9" : true , "a" : null } } )",
         {QStringLiteral("bé"), "a"}},
        {R"({"errors":{}})", {}},
        {R"({"errors":[1,2]})", {}},
        {R"({"errors":{"a":1},"errors":{"b":2}})", {"b"}},
        {R"({"errors":{"a":1)", {}},
        {R"([1])", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonMemberOrder::ofMember(QString::fromUtf8(c.text), QStringLiteral("errors")), c.keys)
            << c.text;
}
