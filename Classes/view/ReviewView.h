// The review screen: asks for a rating in the app store and opens the store page.
#pragma once

#include "BaseLayer.h"

namespace zen {
class Scene;
}

class ReviewView : public BaseLayer {
  public:
    /// A new scene holding a new screen (autoreleased); the menu cross-fades to it in 0.3 s.
    static zen::Scene* createScene();
    static ReviewView* create();
    bool init() override;

    /// Opens the store page; restarts the review reminder when it was due (and saves). The screen stays.
    void onBtnToReview(void* data);
    /// Back to the menu.
    void onBtnBack(void* data);
};
