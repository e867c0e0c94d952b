#pragma once

// Reference oversampling filter: the cascade of ten sections run exactly as
// described, one sample and one section at a time, writing every
// intermediate into the buffer, with the coefficients as decimal literals.
// A call that leaves any state word NaN or infinite ends by clearing them all.

#include <cmath>

namespace ferrovane::reference
{

class Filter
{
public:
    static constexpr double upGain = 4.137242570450458e-19;
    static constexpr double downGain = 5.171553213063072e-20;

    Filter()
    {
        const double a1[10] = {1.8314926948321553, 1.8298747535362383, 1.8270571325423002,
                               1.8238307148442563, 1.8212742758922549, 1.8206418697397599,
                               1.8232351801771363, 1.8302724023163854, 1.8427621137334309,
                               1.8613872856120035};
        const double a2[10] = {-0.83927080196325254, -0.8431326549359075,  -0.85076017723192321,
                               -0.86196896612678664, -0.87650050058479467, -0.89403921273926268,
                               -0.91422882748703616, -0.93668457205755784, -0.9609988247711696,
                               -0.98673913493741294};
        for (int k = 0; k < 10; k++)
        {
            feedback1[k] = a1[k];
            feedback2[k] = a2[k];
            state1[k] = 0.0;
            state2[k] = 0.0;
        }
    }

    void processUp(double* samples, int count) { run(samples, count, upGain); }
    void processDown(double* samples, int count) { run(samples, count, downGain); }

private:
    void run(double* samples, int count, double gain)
    {
        const double guard = 1e-18;
        for (int i = 0; i < count; i++)
        {
            double x = samples[i];
            for (int k = 0; k < 10; k++)
            {
                sectionInput = x;
                double sum = x + state1[k];
                sum = sum + guard;
                double y = sum - guard;
                samples[i] = y;
                state1[k] = (y * feedback1[k] + sectionInput * 2.0) + state2[k];
                state2[k] = y * feedback2[k] + sectionInput;
                x = y;
            }
            sectionInput = x;
            samples[i] = x * gain;
        }
        bool finite = true;
        for (int k = 0; k < 10; k++)
            if (!std::isfinite(state1[k]) || !std::isfinite(state2[k]))
                finite = false;
        if (!finite)
            for (int k = 0; k < 10; k++)
            {
                state1[k] = 0.0;
                state2[k] = 0.0;
            }
    }

    double sectionInput = 0.0;
    double feedback1[10];
    double feedback2[10];
    double state1[10];
    double state2[10];
};

} // namespace ferrovane::reference
