// 4 by 4 matrices in double precision, column-major as GL keeps them, built the way the GL
// matrix calls build theirs: for predicting in a test where drawn geometry lands.
#pragma once

#include <cmath>

struct Vec4 {
    double x, y, z, w;
};

struct Mat4 {
    double m[16];   // column-major: m[col * 4 + row]

    static Mat4 identity()
    {
        Mat4 r{};
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }

    double& at(int row, int col) { return m[col * 4 + row]; }
    double at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const
    {
        Mat4 r{};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                double s = 0;
                for (int k = 0; k < 4; ++k)
                    s += at(row, k) * o.at(k, col);
                r.at(row, col) = s;
            }
        return r;
    }

    Vec4 operator*(const Vec4& v) const
    {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
                at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
    }

    static Mat4 frustum(double l, double r, double b, double t, double n, double f)
    {
        Mat4 p{};
        p.at(0, 0) = 2 * n / (r - l);
        p.at(0, 2) = (r + l) / (r - l);
        p.at(1, 1) = 2 * n / (t - b);
        p.at(1, 2) = (t + b) / (t - b);
        p.at(2, 2) = -(f + n) / (f - n);
        p.at(2, 3) = -2 * f * n / (f - n);
        p.at(3, 2) = -1;
        return p;
    }

    static Mat4 ortho(double l, double r, double b, double t, double n, double f)
    {
        Mat4 p = identity();
        p.at(0, 0) = 2 / (r - l);
        p.at(0, 3) = -(r + l) / (r - l);
        p.at(1, 1) = 2 / (t - b);
        p.at(1, 3) = -(t + b) / (t - b);
        p.at(2, 2) = -2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }

    static Mat4 translate(double x, double y, double z)
    {
        Mat4 t = identity();
        t.at(0, 3) = x;
        t.at(1, 3) = y;
        t.at(2, 3) = z;
        return t;
    }

    // Like glRotatef: degrees about the axis (x, y, z), which is normalised first.
    static Mat4 rotate(double degrees, double x, double y, double z)
    {
        double len = std::sqrt(x * x + y * y + z * z);
        Mat4 r = identity();
        if (len == 0)
            return r;
        x /= len;
        y /= len;
        z /= len;
        double a = degrees * 3.14159265358979323846 / 180;
        double c = std::cos(a), s = std::sin(a), k = 1 - c;
        r.at(0, 0) = x * x * k + c;
        r.at(0, 1) = x * y * k - z * s;
        r.at(0, 2) = x * z * k + y * s;
        r.at(1, 0) = y * x * k + z * s;
        r.at(1, 1) = y * y * k + c;
        r.at(1, 2) = y * z * k - x * s;
        r.at(2, 0) = z * x * k - y * s;
        r.at(2, 1) = z * y * k + x * s;
        r.at(2, 2) = z * z * k + c;
        return r;
    }
};

// Window coordinates of a point under the matrix m, for a viewport of width by height at the
// origin. w is the clip w; a point with w <= 0 lies behind the eye.
struct WindowPoint {
    double x, y, z, w;
};

inline WindowPoint projectToWindow(const Mat4& m, double x, double y, double z, int width,
                                   int height)
{
    Vec4 c = m * Vec4{x, y, z, 1};
    return {(c.x / c.w + 1) * width / 2, (c.y / c.w + 1) * height / 2, (c.z / c.w + 1) / 2, c.w};
}
