// The component file ibus-daemon reads names the engine and the bus name
// that the engine process asks for, and starts the built program.

#include "platform/ibus/ibus_engine_typist.h"

#include <gtest/gtest.h>

#include <ibus.h>

#include <filesystem>
#include <string>

namespace lanmo::platform::ibus {
namespace {

TEST(IBusComponentFile, NamesTheEngineAndStartsTheBuiltPanel) {
    IBusComponent* component = ibus_component_new_from_file(LANMO_IBUS_COMPONENT_FILE);
    ASSERT_NE(component, nullptr) << "ibus cannot read " << LANMO_IBUS_COMPONENT_FILE;
    g_object_ref_sink(component);
    EXPECT_STREQ(ibus_component_get_name(component), IBusEngineTypist::kComponentName);
    EXPECT_EQ(std::string(ibus_component_get_exec(component)),
              std::string(LANMO_EXECUTABLE) + " --ibus");
    GList* engines = ibus_component_get_engines(component);
    ASSERT_EQ(g_list_length(engines), 1u);
    auto* engine = IBUS_ENGINE_DESC(engines->data);
    EXPECT_STREQ(ibus_engine_desc_get_name(engine), IBusEngineTypist::kEngineName);
    EXPECT_STREQ(ibus_engine_desc_get_longname(engine), "岚墨输入法");
    EXPECT_STREQ(ibus_engine_desc_get_language(engine), "zh_CN");
    EXPECT_TRUE(std::filesystem::exists(ibus_engine_desc_get_icon(engine)));
    g_list_free(engines);
    g_object_unref(component);
}

} // namespace
} // namespace lanmo::platform::ibus
