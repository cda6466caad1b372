/*
 * Checks how a category's name is joined with its count: a number, zero included, follows in
 * brackets, while a missing count leaves the name alone.
 */
#include "ui/controls/category_count_label.h"

#include <gtest/gtest.h>

namespace tarvio::ui {
namespace {

TEST(CategoryCountLabel, NameWithCountOrAlone) {
  const QString tag = QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\">");
  EXPECT_EQ(CategoryCountLabel::label(QStringLiteral("Sport"), 120), QStringLiteral("Sport (120)"));
  EXPECT_EQ(CategoryCountLabel::label(QStringLiteral("Sport"), 0), QStringLiteral("Sport (0)"));
  EXPECT_EQ(CategoryCountLabel::label(QStringLiteral("Sport"), QVariant()),
            QStringLiteral("Sport"));
  // This QVariant is valid but null, so testing isValid() alone would not catch it.
  EXPECT_EQ(CategoryCountLabel::label(QStringLiteral("Sport"), QVariant::fromValue(nullptr)),
            QStringLiteral("Sport"));
  EXPECT_EQ(CategoryCountLabel::label(tag, 3), tag + QStringLiteral(" (3)")) << "text kept as is";
}

}  // namespace
}  // namespace tarvio::ui
