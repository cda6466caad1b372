#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QHostAddress>
#include <QString>

namespace tarvio::panel {

// The outcome of one name look-up: the addresses, or the platform's failure text.
struct HostLookupResult {
  std::vector<QHostAddress> addresses;
  QString error;  // empty on success
};

// Looks up the addresses of a host name. UI thread only. The caller bounds the wait and cancels a
// look-up it no longer wants; a look-up that was never cancelled reports exactly once.
class HostNameResolver {
 public:
  using Done = std::function<void(HostLookupResult)>;

  virtual ~HostNameResolver() = default;
  // Starts the look-up and returns its id. `done` runs later on the UI thread (never inside this
  // call), unless cancel(id) came first; it is not run after the resolver is destroyed.
  virtual int lookup(const QString& host, Done done) = 0;
  virtual void cancel(int id) = 0;
};

// The platform's resolver (QHostInfo).
class HostLookupAnswer;

class SystemHostNameResolver : public HostNameResolver {
 public:
  SystemHostNameResolver();
  ~SystemHostNameResolver() override;
  int lookup(const QString& host, Done done) override;
  void cancel(int id) override;

 private:
  // The receiver of each look-up in flight: none arrives once its receiver is gone.
  std::map<int, std::unique_ptr<HostLookupAnswer>> m_answers;
};

}  // namespace tarvio::panel
