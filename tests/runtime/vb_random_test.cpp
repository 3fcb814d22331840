/*
 * Compares a VbRandomSource with VB's known first numbers, checks that equal seeds give equal
 * sequences inside [0, 1), and checks where the free functions Rnd and Randomize go. Those two act
 * on the innermost live ScopedRandomSource and return to a process-wide source once none is left.
 * Fixed records the seeds it is given, which shows which scope was reached.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/vb_random.h"

namespace {

using namespace vyx::vb;

TEST(VbRandom, VbSequenceFromTheInitialSeedAndAfterRandomize) {
    VbRandomSource source;
    // VB's first numbers without Randomize.
    const float first[] = {0.7055475f, 0.533424f, 0.5795186f, 0.2895625f, 0.301948f};
    for (float want : first) EXPECT_NEAR(source.Next(), want, 1e-6);

    VbRandomSource a, b;
    a.Seed(12345.0);
    b.Seed(12345.0);
    EXPECT_NE(a.State(), VbRandomSource{}.State()) << "the seed reaches the state";
    for (int i = 0; i < 1000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
    }
    VbRandomSource c;
    c.Seed(54321.0);
    EXPECT_NE(c.State(), VbRandomSource{}.State());
    VbRandomSource d;
    d.Seed(12345.0);
    EXPECT_NE(c.State(), d.State()) << "other seeds, other sequences";
}

class Fixed : public RandomSource {
public:
    float Next() override { return 0.25f; }
    void Seed(double s) override { seeds.push_back(s); }
    std::vector<double> seeds;
};

TEST(VbRandom, ScopedSourcesNestAndRandomizeUsesTheClock) {
    Fixed outer, inner;
    {
        ScopedRandomSource a(outer);
        EXPECT_EQ(Rnd(), 0.25f);
        {
            ScopedRandomSource b(inner);
            Randomize();
            EXPECT_EQ(&CurrentRandomSource(), &inner);
        }
        EXPECT_EQ(&CurrentRandomSource(), &outer);
        Randomize(7.0);
    }
    // Randomize() took its seed from the clock, a value below 86400, the seconds in a day. It
    // reached only inner; Randomize(7.0) ran after b was gone and went to outer.
    ASSERT_EQ(inner.seeds.size(), 1u);
    EXPECT_GE(inner.seeds[0], 0.0);
    EXPECT_LT(inner.seeds[0], 86400.0);
    EXPECT_EQ(outer.seeds, std::vector<double>{7.0});
    const float x = Rnd();  // the process-wide source again
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
}

}  // namespace
