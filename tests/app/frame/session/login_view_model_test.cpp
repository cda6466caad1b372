/*
 * Drives the login page's model against a test panel and checks that its error text, busy flag and
 * password field follow the sign-in that runs through authProvider of the same container. Input
 * goes in through the setters, signInAndWait() runs one try and reports its outcome, and the
 * changed signal is where the tests sample the states in between. A try with missing fields is
 * refused by the page itself, without a request. The page is built on the container, so it has to
 * be destroyed first.
 */
#include "frame/session/login_view_model.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "support/state/shared_with.h"
#include "ui/strings/app_strings.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;
using test_panel::PanelFault;
using namespace std::chrono_literals;

namespace {

class LoginViewModelTest : public ::testing::Test, public FrameFixture {};

TEST_F(LoginViewModelTest, SignsInWithTheTypedFieldsAndShowsFailuresAsText) {
  auto c = makeContainer();
  LoginViewModel page(*c);
  EXPECT_FALSE(blockingWait(page.signInAndWait()));
  EXPECT_EQ(page.error(), ui::AppStrings().loginMissingFields());
  EXPECT_TRUE(panel.requests().empty());

  // The blanks around the address stay in the field for the successful try further down, so they
  // have to be trimmed before the address is used.
  page.setServer(QString::fromStdString("  " + panel.baseUrl() + " "));
  page.setUsername(QString::fromUtf8(panel::test::kUser));
  page.setPassword("wrong");
  EXPECT_FALSE(blockingWait(page.signInAndWait()));
  EXPECT_FALSE(page.busy());
  EXPECT_EQ(page.error().toStdString(), *c->read(authProvider).error);

  page.setPassword(QString::fromUtf8(panel::test::kPassword));
  // busy() is false again by the time signInAndWait() has returned, so it can be seen only from
  // inside the signal.
  bool sawBusy = false;
  QObject::connect(&page, &LoginViewModel::changed, [&] { sawBusy = sawBusy || page.busy(); });
  EXPECT_TRUE(blockingWait(page.signInAndWait()));
  EXPECT_TRUE(sawBusy);
  EXPECT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  EXPECT_TRUE(page.error().isEmpty());
  EXPECT_TRUE(page.password().isEmpty());  // not kept once signed in
}

// Each failed try shows the text of its own cause; the text of the try before is gone from the
// moment the next one starts.
TEST_F(LoginViewModelTest, EachFailureShowsItsOwnTextAndANewTryClearsTheLast) {
  // The login's limit short, so the silent panel times out within the test.
  auto c = std::make_unique<support::state::ProviderContainer>(
      overrides({authRepositoryProvider.overrideWith([](support::state::Ref& ref) {
        // The repository is given the objects behind these three handles, so the handles go along
        // with it into sharedWith.
        auto api = ref.watch(xtreamApiProvider);
        auto accounts = ref.watch(accountDaoProvider);
        auto credentials = ref.watch(secureCredentialStoreProvider);
        auto repository = std::make_unique<panel::AuthRepository>(
            *api, *accounts, *credentials, support::Clock::system(), nullptr, 800ms);
        return support::state::sharedWith(std::move(repository), api, accounts, credentials);
      })}));
  // Held by pointer so that the page can be destroyed before the container at the end of the test.
  auto owned = std::make_unique<LoginViewModel>(*c);
  LoginViewModel& page = *owned;
  page.setServer(QString::fromStdString(panel.baseUrl()));
  page.setUsername(QString::fromUtf8(panel::test::kUser));
  // A try the page refuses itself leaves its text up until the next try starts.
  EXPECT_FALSE(blockingWait(page.signInAndWait()));
  EXPECT_EQ(page.error(), ui::AppStrings().loginMissingFields());
  std::vector<std::pair<bool, QString>> seen;  // (busy, error) at every change
  QObject::connect(&page, &LoginViewModel::changed,
                   [&] { seen.emplace_back(page.busy(), page.error()); });

  struct Case {
    const char* name;
    std::optional<PanelFault> fault;
    const char* password;
    const char* shown;
    bool closedPort = false;  // nothing listens at the address
  };
  // The order matters: one page runs through the cases, so a try starts with the text the one
  // before it left. The refused password comes a second time to show its text returning after
  // other failures, and the good sign-in is last because the status is checked after the loop.
  const Case cases[] = {
      {"refused password", std::nullopt, "wrong", "Conectarea la serviciu a eșuat. (AUTH-002)"},
      {"silent panel", PanelFault::hanging(), panel::test::kPassword,
       "Conexiunea a expirat. Încercați din nou. (NET-003)"},
      {"closed port", std::nullopt, panel::test::kPassword,
       "Nu se poate conecta la server (NET-004)", true},
      {"refused again", std::nullopt, "wrong", "Conectarea la serviciu a eșuat. (AUTH-002)"},
      {"signed in", std::nullopt, panel::test::kPassword, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Without this, the hanging fault of the silent panel would still be set for the cases after
    // it.
    panel.clearFaults();
    if (k.fault) panel.setFault("/player_api.php", *k.fault);
    page.setPassword(QString::fromUtf8(k.password));
    page.setServer(QString::fromStdString(
        k.closedPort ? "http://127.0.0.1:" + std::to_string(test_panel::TestPanel::unusedPort())
                     : panel.baseUrl()));
    seen.clear();
    blockingWait(page.signInAndWait());
    // The login has given up at its time limit, but the panel may still hold the request; it is
    // let go before the next case.
    panel.releaseHangs();
    EXPECT_EQ(page.error(), QString::fromUtf8(k.shown));
    ASSERT_FALSE(seen.empty());
    // Busy and the cleared text have to arrive in the same change. A page that turned busy first
    // and cleared the text in a second signal would show the old text for a moment.
    EXPECT_EQ(seen.front(), (std::pair<bool, QString>{true, QString()})) << "cleared at the start";
    // No text in between: empty from the start until this try's own result.
    QStringList texts;
    // Folds runs of equal texts into one entry, since a change can also be about the busy flag.
    // The texts "", "", "X", "X" become "", "X".
    for (const auto& change : seen) {
      if (texts.isEmpty() || texts.back() != change.second) texts << change.second;
    }
    // A failure leaves two entries, the cleared text and its own. The signed-in case has an empty
    // `shown`, so a single empty entry remains.
    const QStringList expected =
        *k.shown ? QStringList{QString(), QString::fromUtf8(k.shown)} : QStringList{QString()};
    EXPECT_EQ(texts, expected);
  }
  EXPECT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  owned.reset();
  EXPECT_TRUE(endAndSettle(c));
}

}  // namespace
