// One page of the game selector.
#include "view/SelectorPage.h"

SelectorPage* SelectorPage::create(int index) {
    return zen::createAutoreleased<SelectorPage>(index);
}
