// One page of the shop.
#include "view/ShopPage.h"

ShopPage* ShopPage::create(int index) {
    return zen::createAutoreleased<ShopPage>(index);
}
