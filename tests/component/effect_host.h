// Test support: a QTZ_Effect driven as a host drives it, through IComponent
// and IAudioProcessor, and the reference model of what it must output.
#pragma once

#include "component/component_state.h"
#include "component/qtz_effect.h"
#include "parameter_ids.h"

#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/memorystream.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"
#include "reference/reference_player.h"
#include "reference/same_bits.h"
#include "reference/test_signal.h"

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

// What the component must do, written from its rules.
using ReferenceEffect = ferrovane::reference::Player;

// Fills the buffers' inputs from signals and returns them per channel.
inline std::vector<std::vector<float>> fillInputs(Hosting::ProcessBuffers& buffers, int32 length,
                                                  uint32 seed)
{
    std::vector<std::vector<float>> signals;
    buffers.setNumSamples(length);
    for (int32 c = 0; c < buffers.getNumChannels(); ++c)
    {
        signals.push_back(
            ferrovane::reference::testSignal(seed + static_cast<uint32>(c) * 7919u, 0, length));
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
