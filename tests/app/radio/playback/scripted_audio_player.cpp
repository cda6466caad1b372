/*
 * Gives tests audio players that play nothing: each carries out a command by logging it and
 * setting a state in its record. The factory shares that record between the player and `made`, so
 * a test can read the calls after the player is gone and end a stream without touching the player.
 */
#include "scripted_audio_player.h"

#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::radio::testing {

namespace {

class ScriptedAudioPlayer final : public RadioAudioPlayer {
 public:
  ScriptedAudioPlayer(std::shared_ptr<ScriptedAudioRecord> record, const bool& plays)
      : m_record(std::move(record)), m_plays(plays) {}

  void setReleaseModeStop() override {}
  QCoro::Task<void> setSource(QString url) override {
    m_record->calls << QStringLiteral("source ") + url;
    m_record->state = RadioAudioState::paused;
    co_return;
  }
  QCoro::Task<void> resume() override {
    m_record->calls << QStringLiteral("resume");
    m_record->state = m_plays ? RadioAudioState::playing : RadioAudioState::idle;
    co_return;
  }
  QCoro::Task<void> pause() override {
    m_record->calls << QStringLiteral("pause");
    m_record->state = RadioAudioState::paused;
    co_return;
  }
  QCoro::Task<void> stop() override {
    m_record->calls << QStringLiteral("stop");
    m_record->state = RadioAudioState::stopped;
    co_return;
  }
  QCoro::Task<void> dispose() override {
    m_record->calls << QStringLiteral("dispose");
    m_record->state = RadioAudioState::disposed;
    // Once disposed, the player can no longer reach its owner through a later endLast.
    m_record->listener = nullptr;
    co_return;
  }
  RadioAudioState state() const override { return m_record->state; }
  void setStateListener(std::function<void()> listener) override {
    m_record->listener = std::move(listener);
  }

 private:
  std::shared_ptr<ScriptedAudioRecord> m_record;
  // Refers to the flag in ScriptedAudioPlayers, so a change made after construction decides the
  // next resume. That object must outlive its players.
  const bool& m_plays;
};

}  // namespace

RadioAudioPlayerFactory ScriptedAudioPlayers::factory() {
  return [this]() -> std::unique_ptr<RadioAudioPlayer> {
    auto record = std::make_shared<ScriptedAudioRecord>();
    made.push_back(record);
    return std::make_unique<ScriptedAudioPlayer>(record, plays);
  };
}

// A player destroyed without dispose still counts as alive.
int ScriptedAudioPlayers::alive() const {
  int count = 0;
  for (const auto& record : made) count += record->state != RadioAudioState::disposed ? 1 : 0;
  return count;
}

void ScriptedAudioPlayers::endLast() {
  if (made.empty()) return;
  made.back()->state = RadioAudioState::ended;
  // The copy keeps the callback valid if it replaces or clears the record's listener while
  // running.
  if (auto listener = made.back()->listener) listener();
}

}  // namespace tarvio::radio::testing
