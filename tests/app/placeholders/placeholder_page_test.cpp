#include "app/placeholders/placeholder_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/headless.h"

namespace scrivly {
namespace {

// Every page of the route table is built; the placeholder still says what is missing and shows
// the key help.
TEST(PlaceholderPages, APlaceholderSaysSoAndTogglesTheKeyHelp) {
  for (const char* name : {"本地小说选择", "网络小说阅读"}) {
    SCOPED_TRACE(name);
    ui::HeadlessTerminal term([&] { return ui::component<PlaceholderPage>({.name = name}); }, 60, 20);
    term.settle();
    EXPECT_NE(term.lines()[9].find(placeholder_text(name)), std::string::npos);
    EXPECT_EQ(placeholder_text(name), std::string(name) + "页面尚未实现");
    term.press_char('i');
    EXPECT_NE(term.text().find("全局"), std::string::npos);
    term.press_char('i');
    EXPECT_EQ(term.text().find("全局"), std::string::npos);
  }
}

}  // namespace
}  // namespace scrivly
