#pragma once

#include <exception>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "support/state/async_value.h"
#include "support/state/ref.h"
#include "support/state/state_notifier.h"

namespace tarvio::support::state {

// A notifier whose state is built asynchronously: build() gives the first value; methods of the
// subclass change it later with setData/setLoading/setFailure.
template <typename T>
class AsyncNotifier : public StateNotifier<AsyncValue<T>> {
 public:
  using Data = T;

  AsyncNotifier() : StateNotifier<AsyncValue<T>>(AsyncValue<T>::loading()) {}

  virtual QCoro::Task<T> build(Ref& ref) = 0;

  // The state's value, if any.
  std::optional<T> current() const { return this->state().value(); }

  // Used by the provider around each build.
  void publishLoading() { this->setState(AsyncValue<T>::loading(current())); }
  void publishOutcome(std::optional<T> value, std::exception_ptr error) {
    if (error) {
      setFailure(error);
    } else {
      setData(std::move(*value));
    }
  }

 protected:
  void setData(T value) { this->setState(AsyncValue<T>::data(std::move(value))); }
  void setFailure(std::exception_ptr error) {
    this->setState(AsyncValue<T>::failure(error, current()));
  }
};

}  // namespace tarvio::support::state
