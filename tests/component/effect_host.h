// Test support: a QTZ_Effect driven as a host drives it, through IComponent
// and IAudioProcessor, and an independent model of what it must output.
#pragma once

#include "component/component_state.h"
#include "component/qtz_effect.h"
#include "parameter_ids.h"

#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/memorystream.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "reference/reference_block.h"
#include "reference/same_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace effecttest
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// The five values as the component saves them.
using SavedState = ferrovane::ComponentState;

inline std::vector<uint8> stateBytes(float drive, float driveGain, int32 bypass, int32 hq, int32 bw)
{
    const ferrovane::ComponentStateBytes bytes =
        ferrovane::encodeComponentState({drive, driveGain, bypass, hq, bw});
    return {bytes.begin(), bytes.end()};
}

// Created by the factory function, initialized with a host application, set
// up and activated; torn down as a host does.
class EffectHost
{
public:
    explicit EffectHost(int32 maxSamplesPerBlock = 1024)
        : object(QTZ_Effect::createInstance(nullptr))
    {
        component = FUnknownPtr<IComponent>(object);
        processor = FUnknownPtr<IAudioProcessor>(object);
        EXPECT_EQ(component->initialize(host->unknownCast()), kResultOk);
        ProcessSetup setup{kRealtime, kSample32, maxSamplesPerBlock, 44100.0};
        EXPECT_EQ(processor->setupProcessing(setup), kResultOk);
        EXPECT_EQ(component->setActive(true), kResultOk);
    }
    ~EffectHost()
    {
        component->setActive(false);
        component->terminate();
        processor.reset();
        component.reset();
        object->release();
    }
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    // One block with the pending changes, which are then cleared.
    tresult process(ProcessData& data)
    {
        data.inputParameterChanges = &changes;
        const tresult result = processor->process(data);
        data.inputParameterChanges = nullptr;
        changes.clear();
        return result;
    }

    SavedState state()
    {
        IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
        EXPECT_EQ(component->getState(stream), kResultOk);
        const std::vector<uint8>& bytes = stream->getData();
        SavedState saved{};
        EXPECT_EQ(bytes.size(), 20u);
        if (bytes.size() == 20u)
        {
            ferrovane::ComponentStateBytes state;
            std::copy(bytes.begin(), bytes.end(), state.begin());
            saved = ferrovane::decodeComponentState(state);
        }
        return saved;
    }

    tresult restore(std::vector<uint8> bytes)
    {
        IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream(std::move(bytes)));
        return component->setState(stream);
    }

    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    FUnknown* object;
    FUnknownPtr<IComponent> component;
    FUnknownPtr<IAudioProcessor> processor;
    Hosting::ParameterChanges changes;
};

// What the component must do, written from the rules: the last point of each
// queue, switches above 0.5, silence and bypass leaving the filters alone,
// and the reference kernel for each channel.
class ReferenceEffect
{
public:
    void change(ParamID id, double value)
    {
        if (id == kDriveId)
        {
            drive = value;
            driveGain = ferrovane::reference::driveGain(value);
        }
        else if (id == kBypassId)
        {
            bypass = value > 0.5;
        }
        else if (id == kHQId)
        {
            hq = value > 0.5;
        }
        else if (id == kBWId)
        {
            bw = value > 0.5;
        }
    }

    // Expected outputs of a non-silent block.
    std::vector<std::vector<float>> process(const std::vector<std::vector<float>>& input)
    {
        std::vector<std::vector<float>> output = input;
        if (bypass)
            return output;
        for (std::size_t c = 0; c < input.size(); ++c)
            ferrovane::reference::processChannel(hq, bw, input[c].data(), output[c].data(),
                                                 static_cast<int>(input[c].size()), driveGain,
                                                 filters[c]);
        return output;
    }

    double drive = 0.5;
    double driveGain = 1.0;
    bool bypass = false;
    bool hq = false;
    bool bw = false;
    ferrovane::reference::ChannelFilters filters[2];
};

// A deterministic test signal with peaks well beyond full scale.
inline std::vector<float> testSignal(int32 length, uint32 seed)
{
    std::vector<float> samples(static_cast<std::size_t>(length));
    uint32 x = seed * 2654435761u + 12345u;
    for (auto& s : samples)
    {
        x = x * 1664525u + 1013904223u;
        s = (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 5.0f;
    }
    return samples;
}

// Fills the buffers' inputs from signals and returns them per channel.
inline std::vector<std::vector<float>> fillInputs(Hosting::ProcessBuffers& buffers, int32 length,
                                                  uint32 seed)
{
    std::vector<std::vector<float>> signals;
    buffers.setNumSamples(length);
    for (int32 c = 0; c < buffers.getNumChannels(); ++c)
    {
        signals.push_back(testSignal(length, seed + static_cast<uint32>(c) * 7919u));
        std::copy(signals.back().begin(), signals.back().end(), buffers.input(c));
    }
    return signals;
}

inline void expectSameOutputs(Hosting::ProcessBuffers& buffers,
                              const std::vector<std::vector<float>>& expected)
{
    for (int32 c = 0; c < buffers.getNumChannels(); ++c)
    {
        const auto& want = expected[static_cast<std::size_t>(c)];
        const std::span<const float> got(buffers.output(c), want.size());
        EXPECT_EQ(ferrovane::reference::firstDifference<float>(got, want), -1) << "channel " << c;
    }
}

} // namespace effecttest
