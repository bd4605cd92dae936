// An executable that links no resources still links, and finds none.
#include <resources.h>

#include <gtest/gtest.h>

TEST(ModuleResources, EmptyWithoutLinkedResources)
{
    const qivres::ResourceFile& res = qivres::ModuleResources();
    EXPECT_TRUE(res.Entries().empty());
    std::u16string text;
    EXPECT_FALSE(qivres::LoadStringResource(res, 103, qivres::kLangAny, text));
    EXPECT_EQ(res.Find(qivres::ResName::Ordinal(qivres::kTypeDialog), qivres::ResName::Ordinal(102)), nullptr);
}
