/*
 * Checks how an update answer in JSON becomes an AppUpdateModel and what the model then reports.
 * The tests parse literal JSON, hand the object to fromJson and read the getters. They cover the
 * accepted layouts and member names, the precedence between the release object and the top level,
 * the defaults, and the members whose wrong kind makes the read throw. The last two tests use the
 * finished model to judge platform fit and to withdraw an offer while keeping its release data.
 */
#include "core/models/app_update_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Malformed text gives a null document and then an empty object, so a typo in a test's JSON shows
// up as default values, not as a parse error.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QStringList notesOf(const char* json) {
    return AppUpdateModel::fromJson(parse(json)).releaseNotes();
}
} // namespace

TEST(AppUpdateModelTest, NestedAndFlatShapesReadTheSameRelease) {
    // The same release in three layouts: nested under latestVersion, nested under latest with
    // camel-case names, and flat at the top level. The values differ in form too: the id comes as
    // a number or text, a note as 7 or "7", and platform and extension with stray spaces and
    // capitals, yet the getters must agree.
    const char* shapes[] = {
        R"({"updateAvailable": true, "isMandatory": true, "message": "New build",
            "latestVersion": {"id": 42, "version_name": "1.0.4", "version_code": 104.9,
              "min_required_version_code": 100, "download_url": "/releases/42/download",
              "file_size_formatted": "12.5 MB", "sha256": "AB12", "release_notes": ["Faster bills", 7],
              "release_date": "2026-01-31", "platform": " Windows ", "file_extension": " EXE "}})",
        R"({"update_available": true, "is_critical_force": true, "message": "New build",
            "latest": {"release_id": "42", "versionName": "1.0.4", "versionCode": 104,
              "minRequiredVersionCode": 100, "downloadUrl": "/releases/42/download",
              "fileSizeFormatted": "12.5 MB", "sha256": "AB12", "releaseNotes": ["Faster bills", "7"],
              "releaseDate": "2026-01-31", "platform": "WINDOWS", "fileExtension": "exe"}})",
        R"({"updateAvailable": true, "isMandatory": true, "message": "New build", "release_id": "42",
            "latest_version_name": "1.0.4", "latest_version_code": 104, "min_required_version_code": 100,
            "download_url": "/releases/42/download", "file_size_formatted": "12.5 MB", "sha256": "AB12",
            "release_notes": ["Faster bills", "7"], "release_date": "2026-01-31", "platform": "windows",
            "file_extension": "exe"})",
    };
    for (const char* shape : shapes) {
        // Adds the JSON to a failure message, since the same expectations run for the different
        // shapes.
        SCOPED_TRACE(shape);
        const AppUpdateModel m = AppUpdateModel::fromJson(parse(shape));
        EXPECT_TRUE(m.updateAvailable());
        EXPECT_TRUE(m.isMandatory());
        EXPECT_EQ(m.message(), QStringLiteral("New build"));
        EXPECT_EQ(m.releaseId(), QStringLiteral("42"));
        EXPECT_EQ(m.versionName(), QStringLiteral("1.0.4"));
        // The first shape sends 104.9, so the fraction must be cut off; rounding would give 105.
        EXPECT_EQ(m.versionCode(), 104);
        EXPECT_EQ(m.minRequiredVersionCode(), 100);
        EXPECT_EQ(m.downloadUrl(), QStringLiteral("/releases/42/download"));
        EXPECT_EQ(m.fileSizeFormatted(), QStringLiteral("12.5 MB"));
        EXPECT_EQ(m.sha256(), std::optional<QString>(QStringLiteral("AB12")));
        EXPECT_EQ(m.releaseNotes(), QStringList({QStringLiteral("Faster bills"), QStringLiteral("7")}));
        EXPECT_EQ(m.releaseDate(), QStringLiteral("2026-01-31"));
        EXPECT_EQ(m.platform(), QStringLiteral("windows"));
        EXPECT_EQ(m.fileExtension(), QStringLiteral("exe"));
    }
}

TEST(AppUpdateModelTest, ReleaseObjectWinsAndTheAnswerFillsTheGaps) {
    // Precedence is settled field by field. The inner version_name 1.0.4 beats 9.9.9 outside, and
    // the inner releaseId beats the outer id, while the null version_code and download_url inside
    // let the outer values through.
    const AppUpdateModel m = AppUpdateModel::fromJson(parse(
        R"({"updateAvailable": true, "version_name": "9.9.9", "version_code": 999, "id": "top",
            "download_url": "https://elsewhere/x.exe", "releaseNotes": "Only note",
            "latestVersion": {"version_name": "1.0.4", "release_id": null, "releaseId": "inner",
                              "download_url": null, "version_code": null}})"));
    EXPECT_EQ(m.versionName(), QStringLiteral("1.0.4"));
    // A null member counts as absent, so the next one in line is taken.
    EXPECT_EQ(m.releaseId(), QStringLiteral("inner"));
    EXPECT_EQ(m.downloadUrl(), QStringLiteral("https://elsewhere/x.exe"));
    EXPECT_EQ(m.versionCode(), 999);
    // A single text is accepted in place of an array and becomes a list of one note.
    EXPECT_EQ(m.releaseNotes(), QStringList{QStringLiteral("Only note")});
}

TEST(AppUpdateModelTest, DefaultsOfAnEmptyAnswer) {
    const AppUpdateModel m = AppUpdateModel::fromJson({});
    EXPECT_FALSE(m.updateAvailable());
    EXPECT_FALSE(m.isMandatory());
    EXPECT_EQ(m.versionCode(), 0);
    EXPECT_EQ(m.fileSizeFormatted(), QStringLiteral("34.2 MB"));
    EXPECT_FALSE(m.sha256().has_value());
    EXPECT_TRUE(m.releaseNotes().isEmpty());
    EXPECT_TRUE(m.platform().isEmpty());

    // A size of "0.0 MB" or empty text counts as no size, so the default text replaces it.
    EXPECT_EQ(AppUpdateModel::fromJson(parse(R"({"file_size_formatted": "0.0 MB"})")).fileSizeFormatted(),
              QStringLiteral("34.2 MB"));
    EXPECT_EQ(AppUpdateModel::fromJson(parse(R"({"file_size_formatted": ""})")).fileSizeFormatted(),
              QStringLiteral("34.2 MB"));

    // Empty text gives no note at all, not one blank note. Notes of an unusable kind are dropped
    // quietly, unlike the members in the next test, which make the read throw.
    EXPECT_EQ(notesOf(R"({"release_notes": ""})"), QStringList());
    EXPECT_EQ(notesOf(R"({"release_notes": 12})"), QStringList());
    EXPECT_EQ(notesOf(R"({"release_notes": {"a": 1}})"), QStringList());
}

TEST(AppUpdateModelTest, MemberOfTheWrongKindFailsTheWholeRead) {
    // Kinds are not converted here: the text "true" is no boolean, 1 is no boolean and "104" is no
    // number. The rule also holds inside the release object and for that object itself, which may
    // not be an array or text.
    const char* answers[] = {
        R"({"updateAvailable": "true"})",
        R"({"isMandatory": 1})",
        R"({"version_code": "104"})",
        R"({"latestVersion": {"min_required_version_code": "1"}})",
        R"({"sha256": 12})",
        R"({"latestVersion": [1, 2]})",
        R"({"latest": "1.0.4"})",
    };
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        EXPECT_THROW(AppUpdateModel::fromJson(parse(answer)), std::runtime_error);
    }
}

TEST(AppUpdateModelTest, PlatformFit) {
    struct Case {
        const char* json;
        bool compatible;
    };
    // Missing details do not rule a release out, so an empty answer fits. Platform, extension and
    // download URL can each rule it out alone: in the last row the first two fit, but the .apk
    // ending still makes the result false.
    const Case cases[] = {
        {R"({})", true},
        {R"({"platform": "windows", "file_extension": "exe"})", true},
        {R"({"platform": "android"})", false},
        {R"({"platform": " Windows "})", true},
        {R"({"file_extension": "msi"})", true},
        {R"({"file_extension": "zip"})", true},
        {R"({"file_extension": "pkg"})", false},
        {R"({"download_url": "https://h/app.apk"})", false},
        {R"({"download_url": "https://h/app.dmg"})", false},
        {R"({"download_url": "https://h/App.appimage"})", false},
        // Only the exact lower-case endings name another system's package.
        {R"({"download_url": "https://h/APP.DMG"})", true},
        {R"({"download_url": "https://h/setup.exe"})", true},
        {R"({"platform": "windows", "file_extension": "exe", "download_url": "https://h/a.apk"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(AppUpdateModel::fromJson(parse(c.json)).isCompatibleWithPlatform(), c.compatible);
    }
}

TEST(AppUpdateModelTest, WithoutOfferKeepsTheRelease) {
    // Both flags start as true, so reading false from the copy shows that they were cleared and
    // not merely left at their defaults.
    const AppUpdateModel offered = AppUpdateModel::fromJson(parse(
        R"({"updateAvailable": true, "isMandatory": true, "message": "m", "version_name": "2.0", "version_code": 5})"));
    const AppUpdateModel copy = offered.withoutOffer(QStringLiteral("Application is up to date."));
    EXPECT_FALSE(copy.updateAvailable());
    EXPECT_FALSE(copy.isMandatory());
    EXPECT_EQ(copy.message(), QStringLiteral("Application is up to date."));
    EXPECT_EQ(copy.versionName(), QStringLiteral("2.0"));
    EXPECT_EQ(copy.versionCode(), 5);
}
