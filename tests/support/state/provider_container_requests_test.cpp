#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/coro/blocking_wait.h"
#include "support/http/http_client.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "test_panel.h"

using namespace tarvio;
using namespace std::chrono_literals;
using support::http::HttpClient;
using support::http::HttpError;
using support::http::HttpErrorKind;
using support::state::Provider;
using support::state::ProviderContainer;
using test_panel::PanelFault;
using test_panel::TestPanel;

namespace {

// A service a provider makes, with a client of its own, as the catalogue repositories are.
class Service {
  static support::http::HttpClientOptions anyStatus() {
    support::http::HttpClientOptions options;
    options.acceptStatus = [](int) { return true; };
    return options;
  }

 public:
  explicit Service(QUrl base) : m_base(std::move(base)), m_client(anyStatus()) {}

  // Asks the server and notes how the request ended in the service itself, so a resumption
  // after the service went would read freed memory.
  QCoro::Task<void> ask(const std::string& path) {
    try {
      co_await m_client.get(m_base.resolved(QUrl(QString::fromStdString(path))));
      m_outcome = "answered";
    } catch (const HttpError& error) {
      m_outcome = error.kind() == HttpErrorKind::cancelled ? "cancelled" : "failed";
    }
  }
  const std::optional<std::string>& outcome() const { return m_outcome; }

 private:
  QUrl m_base;
  HttpClient m_client;
  std::optional<std::string> m_outcome;
};

class ContainerRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.setFault("/hang", PanelFault::hanging());
    panel.start();
  }
  void TearDown() override { panel.releaseHangs(); }

  QUrl base() const { return QUrl(QString::fromStdString(panel.baseUrl())); }

  TestPanel panel;
};

// The container's end stops what its services still wait for, and the waiters finish before
// the services go (no frame left waiting, none resumed later).
TEST_F(ContainerRequestsTest, AContainersEndStopsItsRequestsBeforeItsServicesGo) {
  // Its own block (not make_shared's), so the weak handle below keeps none of its memory.
  Provider<std::shared_ptr<Service>> service(
      "service", [url = base()](auto&) { return std::shared_ptr<Service>(new Service(url)); });
  auto container = std::make_unique<ProviderContainer>();
  auto held = container->read(service);
  std::weak_ptr<Service> gone = held;
  auto waiting = held->ask("/hang");
  held.reset();
  QElapsedTimer sent;
  sent.start();
  while (panel.requests().empty() && sent.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  ASSERT_FALSE(panel.requests().empty());
  EXPECT_EQ(container->requests().requestsInFlight(), 1);
  EXPECT_FALSE(waiting.isReady());

  container.reset();
  EXPECT_TRUE(waiting.isReady());
  EXPECT_TRUE(gone.expired());
}

// A client made outside every container keeps its requests; one of an ended container's
// services sends nothing.
TEST_F(ContainerRequestsTest, OnlyTheContainersOwnClientsAreStopped) {
  Provider<std::shared_ptr<Service>> service(
      "service", [url = base()](auto&) { return std::make_shared<Service>(url); });
  Service outside(base());
  auto container = std::make_unique<ProviderContainer>();
  auto inside = container->read(service);
  auto slow = outside.ask("/player_api.php");
  container.reset();
  support::blockingWait(std::move(slow));
  EXPECT_EQ(outside.outcome(), "answered");

  panel.clearRequests();
  support::blockingWait(inside->ask("/player_api.php"));
  EXPECT_EQ(inside->outcome(), "cancelled");
  EXPECT_TRUE(panel.requests().empty());
}

}  // namespace
