// Shared bits of the front-end scene tests: the fixture that fails on any missing asset, and
// readers for the shared confirm dialog.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/label.h"
#include "support/game_harness.h"
#include "view/ConfirmDiag.h"

/// A scene test: driving the scenes must not report any missing asset.
class SceneTest : public GameHarness {
  protected:
    void TearDown() override {
        EXPECT_TRUE(missingAssets().empty())
            << "first missing: " << (missingAssets().empty() ? "" : missingAssets().front());
        GameHarness::TearDown();
    }

    static ConfirmDiag* diag() { return ConfirmDiag::sharedDiag(); }
    /// The confirm dialog's text while it is shown, else "".
    static std::string dialogText() { return diag()->isShown() ? diag()->getTextLabel()->getString() : ""; }
    /// True when the dialog shows its confirm/close pair (false: the corner close button only).
    static bool dialogHasTwoButtons() { return diag()->getConfirmButton()->isVisible(); }
    static float dialogFontSize() { return diag()->getTextLabel()->getFontSize(); }
};
