// The sign-in, the home's sources and the catalogues with passwords that hold every character a
// log line or an address could stop at: none of it reaches a log line or a file of the account.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include "app/frame/frame_test_fixture.h"
#include "data/records/playback_urls.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/cosmic_home_live_providers.h"
#include "support/log_capture.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;

namespace {

class NoSecretInSignInLogs : public ::testing::Test, public FrameFixture {
 protected:
  // The files the account's run wrote (the database, its journal, the caches).
  QStringList filesHolding(const QByteArray& secret) const {
    QStringList holding;
    QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      QFile file(files.next());
      if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret)) {
        holding << file.fileName();
      }
    }
    return holding;
  }
};

TEST_F(NoSecretInSignInLogs, AHostilePasswordReachesNoLogLineAndNoFile) {
  const std::string passwords[] = {"Hx7\"'<b>\\ü€😀x", "Qz9{|}^`[ ]~x", "Wk4 \"quoted\" <i>&=+/%#?"};
  int account = 0;
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    const std::string user = "hostile" + std::to_string(++account);
    panel.addAccount({.username = user, .password = password});
    tarvio::test::LogCapture everything;
    auto c = catalogueContainer();
    ASSERT_TRUE(signInAndSettle(*c, credentialsOf(user, password), liveCategoriesProvider,
                                liveStreamsProvider, vodCategoriesProvider,
                                cosmicHomeLiveStripProvider));
    ASSERT_FALSE(c->read(liveCategoriesProvider).categories.empty());
    ASSERT_TRUE(endAndSettle(c));
    ASSERT_FALSE(everything.text().isEmpty());

    // The password, its tail from the first character a log line might stop at, and the forms
    // an address holds it in.
    const std::string tail = password.substr(password.find_first_of("\"{ "));
    const std::string forms[] = {
        password, tail, data::PlaybackUrls::encodeCredential(password),
        QUrl::toPercentEncoding(QString::fromStdString(password)).toStdString()};
    for (const auto& form : forms) {
      EXPECT_FALSE(everything.text().contains(QString::fromStdString(form)))
          << form << " in\n"
          << everything.text().toStdString();
      EXPECT_EQ(filesHolding(QByteArray::fromStdString(form)), QStringList()) << form;
    }
  }
}

}  // namespace
