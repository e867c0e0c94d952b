// Characteristics of the down filter, measured on its own output: frequency
// response from the impulse response, group delay, impulse peak and step
// overshoot. Frequencies are in cycles per sample at the eightfold rate, so
// the host's Nyquist frequency is 1/16.

#include "dsp/oversampling_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace ferrovane
{
namespace
{

constexpr double kHostRate = 1.0 / 8.0; // the host's sample rate, relative to the filter's

class FilterResponse : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The slowest pole has radius 0.99335: after 16384 samples the tail is
        // below 1e-40 of the peak, far beneath anything measured here.
        response = std::vector<double>(16384, 0.0);
        response[0] = 1.0;
        OversamplingFilter filter;
        filter.processDown(response.data(), static_cast<int>(response.size()));
    }

    static double magnitude(double frequency)
    {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < response.size(); ++n)
            sum += response[n] *
                   std::polar(1.0, -2.0 * std::numbers::pi * frequency * static_cast<double>(n));
        return std::abs(sum);
    }

    static double decibels(double frequency) { return 20.0 * std::log10(magnitude(frequency)); }

    // The frequency in [low, high] where the response falls through level (dB).
    static double crossing(double level, double low, double high)
    {
        for (int i = 0; i < 60; ++i)
        {
            const double mid = 0.5 * (low + high);
            (decibels(mid) > level ? low : high) = mid;
        }
        return 0.5 * (low + high);
    }

    static std::vector<double> response;
};

std::vector<double> FilterResponse::response;

TEST_F(FilterResponse, PassbandRipple)
{
    double peak = 0.0, trough = 2.0;
    for (int i = 0; i <= 2000; ++i)
    {
        const double m = magnitude(0.055331 * i / 2000.0);
        peak = std::max(peak, m);
        trough = std::min(trough, m);
    }
    EXPECT_GE(trough / peak, 0.9999);
    EXPECT_NEAR(20.0 * std::log10(peak / trough), 0.00087, 0.00001);
}

TEST_F(FilterResponse, CornerAndStopband)
{
    EXPECT_NEAR(crossing(-3.0, 0.05, 0.0625), 0.0570, 0.00005);
    EXPECT_NEAR(crossing(-20.0, 0.05, 0.07) / kHostRate, 0.4714, 0.00005);
    EXPECT_NEAR(crossing(-40.0, 0.05, 0.07) / kHostRate, 0.4929, 0.00005);
    EXPECT_NEAR(decibels(0.5 * kHostRate), -45.5, 0.05);
    EXPECT_NEAR(crossing(-60.0, 0.06, 0.08) / kHostRate, 0.5207, 0.00005);
    EXPECT_NEAR(crossing(-100.0, 0.06, 0.1) / kHostRate, 0.5963, 0.00005);
    EXPECT_NEAR(decibels(kHostRate), -218.0, 0.5);
}

TEST_F(FilterResponse, DelayPeakAndOvershoot)
{
    double sum = 0.0, moment = 0.0;
    for (std::size_t n = 0; n < response.size(); ++n)
    {
        sum += response[n];
        moment += static_cast<double>(n) * response[n];
    }
    EXPECT_NEAR(sum, 0.9999911, 5e-8);
    EXPECT_NEAR(moment / sum, 48.06, 0.005);

    const auto peak = std::max_element(response.begin(), response.end());
    EXPECT_EQ(peak - response.begin(), 53);

    double step = 0.0, highest = 0.0;
    for (double h : response)
    {
        step += h;
        highest = std::max(highest, step);
    }
    EXPECT_NEAR(highest / step - 1.0, 0.229, 0.0005);
}

} // namespace
} // namespace ferrovane
