/*
 * Checks the legal texts first as plain lookups by id, then as pages a user reaches with the
 * keyboard. The page tests sign in, put the legal list on the router's stack and build one page at
 * a time from the same container. Building a page does not navigate: a key press moves the router,
 * and the next page built reads the document id from there. Each step therefore checks the
 * router's top before the following page is shown.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/settings_page_scene.h"
#include "frame/common/service_scope.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "settings/legal_documents.h"
#include "settings/legal_view_model.h"
#include "settings/open_source_licenses.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"

// The legal list and its documents: the shared table, and the two pages on an offscreen window
// over the program's router, driven by keys.
namespace {

using namespace tarvio;
using frame::test::FrameFixture;
using settings::LegalDocuments;
using support::blockingWait;

TEST(LegalDocuments, TitlesAndTextsByIdWithTheFallbacks) {
  struct Case {
    const char* id;
    const char* title;
    const char* heading;  // the text's first line, or the whole text
  };
  // The last three ids are unknown and get the fallback title and text. "EULA" is among them
  // because ids are matched with their case: "eula" finds the document, "EULA" does not.
  const Case cases[] = {
      {"eula", "End User License Agreement (EULA)", "END USER LICENSE AGREEMENT (EULA)"},
      {"privacy", "Privacy Policy", "PRIVACY POLICY"},
      {"copyright", "Copyright & Rights Reserved", "COPYRIGHT & RIGHTS RESERVED"},
      {"disclaimer", "Disclaimer", "DISCLAIMER"},
      {"terms", "Legal", "Document not found."},
      {"", "Legal", "Document not found."},
      {"EULA", "Legal", "Document not found."},
  };
  for (const auto& c : cases) {
    const QString id = QString::fromLatin1(c.id);
    EXPECT_EQ(LegalDocuments::titleOf(id), QString::fromUtf8(c.title)) << c.id;
    const QString text = LegalDocuments::textOf(id);
    EXPECT_EQ(text, text.trimmed()) << c.id;
    EXPECT_EQ(text.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(c.heading)) << c.id;
    // The title "Legal" marks the fallback cases, whose one-line text has neither a date nor
    // numbered sections.
    if (QString::fromUtf8(c.title) != QStringLiteral("Legal")) {
      EXPECT_TRUE(text.contains(QStringLiteral("Last updated"))) << c.id;
      EXPECT_TRUE(text.contains(QStringLiteral("\n1. "))) << c.id;
    }
  }
  // Pins the size of the table, so adding a document fails here until this test is extended too.
  ASSERT_EQ(LegalDocuments::documents().size(), 4U);
}

TEST(LegalDocuments, TheLicencePageNamesEveryLibraryWithItsInstalledText) {
  const QString page = LegalDocuments::textOf(QStringLiteral("licenses"));
  EXPECT_EQ(LegalDocuments::titleOf(QStringLiteral("licenses")),
            QStringLiteral("Open Source Licenses"));
  for (const auto& library : settings::OpenSourceLicenses::libraries()) {
    // Name and licence are passed with their lengths, so neither has to end in a null character.
    const QString name = QString::fromUtf8(library.name.data(), qsizetype(library.name.size()));
    const QString licence =
        QString::fromUtf8(library.licence.data(), qsizetype(library.licence.size()));
    // The newlines around the name make it match as a whole line; a name that is merely part of a
    // longer one would not pass.
    EXPECT_TRUE(page.contains(QStringLiteral("\n%1\nLicence: %2\n").arg(name, licence)))
        << name.toStdString();
    // This system installs each library's text; the build carries it.
    EXPECT_FALSE(settings::OpenSourceLicenses::licenceText(library).isEmpty())
        << name.toStdString();
  }
  EXPECT_FALSE(page.contains(QStringLiteral("not installed with this build")));
}

constexpr char kListScene[] = "LegalScreen";
constexpr char kDocumentScene[] = "LegalDocumentScreen";

class LegalScreenTest : public ::testing::Test, public FrameFixture {
 protected:
  // Settings lies below the legal list on the stack, which is what the last Back of the row test
  // returns to. The final assertion makes sure the push landed on the list before a test relies on
  // it.
  void SetUp() override {
    container = makeContainer();
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    frame::markContentCacheReady(*container);
    frame::markSplashExitReady(*container);
    router = container->read(frame::appRouterProvider);
    router->go("/home");
    router->go("/settings");
    router->push("/settings/legal");
    ASSERT_EQ(router->top().name, "legal");
  }
  // The shown page is built on the container, so it goes first and the container last.
  void TearDown() override {
    shown.reset();
    router.reset();
    container.reset();
  }
  // Resets the old page before building the new one; assigning alone would construct the second
  // window while the first was still alive. The page and model pointers belong to the shown page
  // and are stale after the next call.
  void show(const char* type) {
    shown.reset();
    shown = std::make_unique<settings::test::ShownSettingsPage>(*container, type);
    ASSERT_TRUE(shown->problems().empty()) << shown->problems();
    page = shown->page();
    model = shown->model<settings::LegalViewModel>();
    ASSERT_TRUE(model);
  }
  // The focus may sit on an item inside a row, so this climbs the parents to the first one named
  // as a row. It gives an empty string when the focus is outside the rows.
  QString focusedRow() const {
    QQuickItem* item = shown->window().activeFocusItem();
    for (; item != nullptr; item = item->parentItem()) {
      if (item->objectName().startsWith(QStringLiteral("legalRow_"))) return item->objectName();
    }
    return {};
  }
  void press(int key) { tarvio::test::pressKey(shown->window(), key); }
  QString named(const char* name, const char* property) const {
    const auto found = tarvio::test::visualItemsNamed(page, QString::fromLatin1(name));
    return found.isEmpty() ? QString() : found.first()->property(property).toString();
  }

  std::unique_ptr<support::state::ProviderContainer> container;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<settings::test::ShownSettingsPage> shown;
  QQuickItem* page = nullptr;
  settings::LegalViewModel* model = nullptr;
};

TEST_F(LegalScreenTest, EachRowOpensTheDocumentWhoseHeadingIsTheRowsTitleAndBackReturns) {
  const char* const ids[] = {"eula", "privacy", "copyright", "disclaimer", "licenses"};
  // The list is built afresh in each pass, so the focus starts on the first row again and the row
  // index equals the number of Down presses: row 3 takes three and lands on the disclaimer.
  for (int row = 0; row < 5; ++row) {
    show(kListScene);
    ASSERT_TRUE(waitFor([&] { return focusedRow() == QStringLiteral("legalRow_eula"); }))
        << "the first row takes the focus, not " << focusedRow().toStdString();
    for (int down = 0; down < row; ++down) press(Qt::Key_Down);
    const QString rowName = QStringLiteral("legalRow_") + QString::fromLatin1(ids[row]);
    ASSERT_EQ(focusedRow(), rowName);
    // Read before Return, because showing the document destroys the list page and its rows.
    const QString rowTitle = named(rowName.toLatin1().constData(), "title");
    press(Qt::Key_Return);
    ASSERT_EQ(router->top().name, "legal-document") << ids[row];
    EXPECT_EQ(frame::AppRoutes::legalDocument(router->top()), ids[row]);

    show(kDocumentScene);
    EXPECT_EQ(model->docId(), QString::fromLatin1(ids[row]));
    EXPECT_EQ(named("legalHeading", "text"), rowTitle);
    EXPECT_EQ(named("appBarTitle", "text"), rowTitle);
    press(Qt::Key_Escape);
    ASSERT_EQ(router->top().name, "legal") << "Back leaves the document for the list";
  }
  show(kListScene);
  ASSERT_TRUE(waitFor([&] { return focusedRow() == QStringLiteral("legalRow_eula"); }));
  // Backspace works as Back here, as Escape did on the document page.
  press(Qt::Key_Backspace);
  EXPECT_EQ(router->top().name, "settings") << "Back leaves the list";
}

TEST_F(LegalScreenTest, AnUnknownIdShowsLegalAndDocumentNotFound) {
  // The route accepts an id that has no document; the fallback comes from the page's own lookup.
  router->push("/settings/legal/terms");
  show(kDocumentScene);
  EXPECT_EQ(named("appBarTitle", "text"), QStringLiteral("Legal"));
  EXPECT_EQ(model->text(), QStringLiteral("Document not found."));
  EXPECT_TRUE(named("legalText", "text").contains(QStringLiteral("Document not found.")));
}

}  // namespace
