#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace tarvio::support::state {

// Providers keyed by an argument: family(arg) is the one provider of that argument, made on first
// use and kept with the family. P is a provider kind; build(ref, arg) is its builder with the
// argument.
template <typename P, typename Arg, typename Build>
class Family {
 public:
  Family(std::string name, Build build, bool autoDispose = false)
      : m_name(std::move(name)), m_build(std::move(build)), m_autoDispose(autoDispose) {}
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  const P& operator()(const Arg& arg) const {
    auto it = m_members.find(arg);
    if (it == m_members.end()) {
      auto build = m_build;
      std::unique_ptr<P> member;
      if constexpr (std::is_invocable_v<typename P::Builder>) {
        // Notifier kinds build their notifier without a Ref: build(arg).
        member = std::make_unique<P>(
            m_name, [build, arg]() { return build(arg); }, m_autoDispose);
      } else {
        member = std::make_unique<P>(
            m_name, [build, arg](auto& ref) { return build(ref, arg); }, m_autoDispose);
      }
      it = m_members.emplace(arg, std::move(member)).first;
    }
    return *it->second;
  }

  // Every member made so far (to invalidate the whole family).
  template <typename F>
  void forEachMember(F visit) const {
    for (const auto& [arg, member] : m_members) visit(*member);
  }

 private:
  std::string m_name;
  Build m_build;
  bool m_autoDispose;
  mutable std::map<Arg, std::unique_ptr<P>> m_members;
};

template <typename P, typename Arg, typename Build>
Family<P, Arg, Build> makeFamily(std::string name, Build build, bool autoDispose = false) {
  return Family<P, Arg, Build>(std::move(name), std::move(build), autoDispose);
}

}  // namespace tarvio::support::state
