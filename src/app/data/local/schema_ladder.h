#pragma once

#include <functional>

#include "support/sqlite/database.h"

namespace tarvio::data {

// The create path and the upgrade ladder of tarvio.db. Step N is what schema version N added;
// both paths end at the current schema. Callers run them inside one exclusive transaction.
class SchemaLadder {
 public:
  static constexpr int kVersion = 50;

  // Called before every step with its number; throwing from it fails that step (fault injection).
  using StepHook = std::function<void(int step)>;

  static void onCreate(support::sqlite::Database& db, const StepHook& hook = {});
  // Runs every step above oldVersion up to kVersion, whatever newVersion says.
  static void onUpgrade(support::sqlite::Database& db, int oldVersion, int newVersion,
                        const StepHook& hook = {});
  // One step of the ladder, 2 to kVersion.
  static void runStep(support::sqlite::Database& db, int step);

  // Rebuilds favorites so that its content-type check admits 'radio', keeping every row.
  static void migrateFavoritesRadio(support::sqlite::Database& db);
};

}  // namespace tarvio::data
