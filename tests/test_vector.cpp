/*
 * Checks the vector class's arithmetic, its scalar results and its behaviour on degenerate input.
 * The first two tests fill a table with computed and expected values, then compare them in a loop
 * that names the failing row. The last one asserts directly, because NaN compares unequal to
 * everything and so cannot be an expected value in a table.
 */
#include "shell/vector.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct VecCase {
    const char* what;
    CVector got;
    CVector want;
};

TEST(CVector, AlgebraTable)
{
    CVector a(1, 2, 3), b(4, -5, 6);
    CVector c = a;
    CVector d = a;
    CVector e = a;
    CVector f = a;
    // Each compound operator gets its own copy of a, and its result is kept, so the table can
    // check both the returned value and the changed operand.
    CVector sumInPlace = (c += b);
    CVector diffInPlace = (d -= b);
    CVector mulInPlace = (e *= 2.0f);
    CVector divInPlace = (f /= 2.0f);
    VecCase cases[] = {
        {"default", CVector(), CVector(0, 0, 0)},
        {"a + b", a + b, CVector(5, -3, 9)},
        {"a - b", a - b, CVector(-3, 7, -3)},
        {"a * 2", a * 2.0f, CVector(2, 4, 6)},
        {"a / 2", a / 2.0f, CVector(0.5f, 1, 1.5f)},
        {"+= result", sumInPlace, CVector(5, -3, 9)},
        {"+= in place", c, CVector(5, -3, 9)},
        {"-= in place", d, CVector(-3, 7, -3)},
        {"-= result", diffInPlace, CVector(-3, 7, -3)},
        {"*= in place", e, CVector(2, 4, 6)},
        {"*= result", mulInPlace, CVector(2, 4, 6)},
        {"/= in place", f, CVector(0.5f, 1, 1.5f)},
        {"/= result", divInPlace, CVector(0.5f, 1, 1.5f)},
        {"normalize", CVector(3, 0, 4).normalize(), CVector(0.6f, 0, 0.8f)},
        {"cross x*y", CVector(1, 0, 0).crossProduct(CVector(0, 1, 0)), CVector(0, 0, 1)},
        {"cross a*b", a.crossProduct(b), CVector(27, 6, -13)},
    };
    // Comparison is per component with a few units of float rounding allowed, since values such as
    // 0.6 and 0.8 have no exact binary form.
    for (VecCase& k : cases) {
        EXPECT_FLOAT_EQ(k.got.x, k.want.x) << k.what;
        EXPECT_FLOAT_EQ(k.got.y, k.want.y) << k.what;
        EXPECT_FLOAT_EQ(k.got.z, k.want.z) << k.what;
    }
    // The operands themselves are left alone by the non-assigning forms.
    EXPECT_TRUE(a == CVector(1, 2, 3));
    EXPECT_TRUE(b == CVector(4, -5, 6));
}

TEST(CVector, ScalarsTable)
{
    CVector a(1, 2, 3), b(4, -5, 6);
    struct {
        const char* what;
        float got, want;
    } cases[] = {
        {"length", CVector(2, 3, 6).length(), 7},
        {"dot", a.dotProduct(b), 12},
        {"angle x,y", CVector(1, 0, 0).angle(CVector(0, 1, 0)), static_cast<float>(M_PI / 2)},
        {"angle x,-x", CVector(1, 0, 0).angle(CVector(-1, 0, 0)), static_cast<float>(M_PI)},
        {"distance", CVector(1, 1, 1).distance(CVector(4, 5, 1)), 5},
        // The shorter point first: a difference of squared lengths would have no real root.
        {"distance short to long", CVector(0, 0, 0).distance(CVector(0, 3, 4)), 5},
    };
    for (auto& k : cases)
        EXPECT_FLOAT_EQ(k.got, k.want) << k.what;
}

TEST(CVector, NotANumberAndDivisionByZero)
{
    CVector zero;
    CVector n = zero.normalize();
    // A zero vector has no direction: normalizing it must give NaN in every component, not zeros.
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
    EXPECT_TRUE(std::isnan(CVector(1, 0, 0).angle(zero)));
    EXPECT_TRUE(std::isnan(zero.angle(CVector(1, 0, 0))));
    // Float division by zero follows the signs: 1/0 is +infinity, -1/0 is -infinity and 0/0 is
    // NaN.
    CVector inf = CVector(1, -1, 0) / 0.0f;
    EXPECT_TRUE(std::isinf(inf.x) && inf.x > 0);
    EXPECT_TRUE(std::isinf(inf.y) && inf.y < 0);
    EXPECT_TRUE(std::isnan(inf.z));
    CVector withNan(NAN, 0, 0);
    // Equality must compare values; a shortcut on object identity would wrongly return true here.
    EXPECT_FALSE(withNan == withNan);
    EXPECT_FALSE(CVector(1, 2, 3) == CVector(1, 2, 4));
}

}  // namespace
