#pragma once

#include <functional>

#include <QHostInfo>
#include <QObject>

#include "panel/backend/host_name_resolver.h"

namespace tarvio::panel {

// The receiver of one platform look-up. Qt 6.4 leaks the slot object of a functor look-up that
// is aborted or still queued at exit, so the answer comes through this object's named slot,
// which allocates nothing; deleting the object drops an answer not yet delivered.
class HostLookupAnswer : public QObject {
  Q_OBJECT

 public:
  HostLookupAnswer(HostNameResolver::Done done, std::function<void()> finished);

 public slots:
  void deliver(const QHostInfo& info);

 private:
  HostNameResolver::Done m_done;
  std::function<void()> m_finished;  // the resolver forgets this answer
};

}  // namespace tarvio::panel
