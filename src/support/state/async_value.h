#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace tarvio::support::state {

// The state of an asynchronous value: loading, data or error. A reload keeps the last value
// beside the loading flag or the error, so screens can go on showing it.
template <typename T>
class AsyncValue {
 public:
  static AsyncValue loading(std::optional<T> previous = std::nullopt) {
    AsyncValue v;
    v.m_value = std::move(previous);
    v.m_loading = true;
    return v;
  }
  static AsyncValue data(T value) {
    AsyncValue v;
    v.m_value = std::move(value);
    return v;
  }
  static AsyncValue failure(std::exception_ptr error, std::optional<T> previous = std::nullopt) {
    AsyncValue v;
    v.m_value = std::move(previous);
    v.m_error = std::move(error);
    return v;
  }

  bool isLoading() const { return m_loading; }
  bool hasError() const { return m_error != nullptr; }
  bool hasValue() const { return m_value.has_value(); }
  // Settled with a value: neither loading nor failed.
  bool isData() const { return !m_loading && !m_error && m_value; }
  const std::optional<T>& value() const { return m_value; }
  std::exception_ptr error() const { return m_error; }
  // The error's what(), or "" without an error.
  std::string errorText() const {
    if (!m_error) return {};
    try {
      std::rethrow_exception(m_error);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown error";
    }
  }

 private:
  AsyncValue() = default;

  std::optional<T> m_value;
  std::exception_ptr m_error;
  bool m_loading = false;
};

}  // namespace tarvio::support::state
