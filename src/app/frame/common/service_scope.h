#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::frame {

// A provider container as QML holds it: the root application hands the program's one to its
// pages, each page binds it into the view models it makes (`services: page.services`), and a
// test makes one over its own container. The container outlives the scope.
class ServiceScope : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the root application or a test")

 public:
  explicit ServiceScope(support::state::ProviderContainer& container, QObject* parent = nullptr);

  support::state::ProviderContainer& container() const { return m_container; }

  // The container of `scope`, none without one.
  static support::state::ProviderContainer* containerOf(const ServiceScope* scope);
  // A QML-made view model completed with no scope bound: a fault of its view, so debug builds
  // stop here and release builds log it (the view model then shows nothing).
  static void reportMissing(const QObject& viewModel);

 private:
  support::state::ProviderContainer& m_container;
};

}  // namespace tarvio::frame
