// Test support: a small CLAP host. It loads the built module as a host does
// (dlopen; LoadLibrary on Windows), offers the host extensions the plug-in
// uses (each can be withheld), runs timers and watched descriptors (on
// Windows the thread's messages) on the calling thread, and carries event
// lists and byte streams.
#pragma once

#include "clap/entry.h"
#include "clap/ext/gui.h"
#include "clap/ext/params.h"
#include "clap/ext/posix_fd_support.h"
#include "clap/ext/thread_check.h"
#include "clap/ext/timer_support.h"
#include "clap/plugin_factory.h"
#include "clap/stream.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <poll.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace clap_test
{

// Owns the loaded library and follows the entry's order: load, init, then get_factory. Code and
// descriptors live in the library, so a Module must outlive each Instance made from it. The tests
// declare it first, which destroys it last.
class Module
{
public:
    // gtest's fatal assertions cannot be used in a constructor, so a failure is recorded with
    // ADD_FAILURE and the pointers not yet obtained stay null.
    Module()
    {
#if defined(_WIN32)
        std::string path = FERROVANE_CLAP_MODULE;
        // LoadLibrary expects backslashes in a path, while the path from the build may have
        // forward slashes.
        std::replace(path.begin(), path.end(), '/', '\\');
        library = ::LoadLibraryA(path.c_str());
        if (library == nullptr)
        {
            ADD_FAILURE() << "cannot load " << path << ": error " << ::GetLastError();
            return;
        }
        entry = reinterpret_cast<const clap_plugin_entry_t*>(
            ::GetProcAddress(static_cast<HMODULE>(library), "clap_entry"));
#else
        const std::string path = FERROVANE_CLAP_MODULE;
        // RTLD_NOW resolves every function while loading, so a missing one fails here with a
        // message and not at its first call. RTLD_LOCAL keeps the module's symbols out of the
        // lookup for libraries loaded later.
        library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            ADD_FAILURE() << ::dlerror();
            return;
        }
        entry = static_cast<const clap_plugin_entry_t*>(::dlsym(library, "clap_entry"));
#endif
        // init gets the module's own path, as a host passes it, and must succeed before any other
        // function of the entry is used.
        if (entry == nullptr || !entry->init(path.c_str()))
        {
            ADD_FAILURE() << "no clap_entry, or its init failed";
            // Cleared so that the destructor does not call deinit for an init that failed. The
            // library handle is kept and still released.
            entry = nullptr;
            return;
        }
        factory =
            static_cast<const clap_plugin_factory_t*>(entry->get_factory(CLAP_PLUGIN_FACTORY_ID));
    }
    ~Module()
    {
        // deinit runs code inside the library, so it has to come before the unloading.
        if (entry != nullptr)
            entry->deinit();
#if defined(_WIN32)
        if (library != nullptr)
            ::FreeLibrary(static_cast<HMODULE>(library));
#else
        if (library != nullptr)
            ::dlclose(library);
#endif
    }
    // A copy would call deinit and release the library a second time.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    void* library = nullptr;
    const clap_plugin_entry_t* entry = nullptr;
    const clap_plugin_factory_t* factory = nullptr;
};

// The plug-in reaches this object through host_data. Its calls to the extension tables change
// timers and descriptors, and run serves whatever they hold at that moment. Tests read the same
// members to see what the plug-in asked for. A Host must outlive the instances created with it.
class Host
{
public:
    // Tests fill this by position, so the order of the members matters: {true, true, false, true}
    // withholds only the timers. The gui extension has no switch here and is offered every time.
    struct Offers
    {
        bool threadCheck = true;
        bool params = true;
        bool timers = true;
        bool descriptors = true;
    };

    Host()
        : Host(Offers{true, true, true, true})
    {
    }
    explicit Host(Offers offers)
        : offers(offers)
    {
        host.clap_version = kClapVersion;
        // Ties the C struct to this object, which is why a Host cannot be copied: the copy's
        // host_data would still point to the original.
        host.host_data = this;
        host.name = "Ferrovane test host";
        host.vendor = "Vornhage";
        host.url = "";
        host.version = "1";
        host.get_extension = getExtension;
        // This request and the two after it are accepted and dropped: no restart, processing or
        // main-thread callback follows from them.
        host.request_restart = [](const clap_host_t*) {
        };
        host.request_process = [](const clap_host_t*) {
        };
        host.request_callback = [](const clap_host_t*) {
        };
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

#if defined(_WIN32)
    // Dispatches the thread's messages (the editor's window timers and
    // events) for `duration`.
    void run(const clap_plugin_t*, std::chrono::milliseconds duration)
    {
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            // Empties the queue for all windows of this thread, then sleeps 5 ms so that waiting
            // does not keep a processor busy.
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            ::Sleep(5);
        }
    }
#else
    // Runs the due timers and the readable descriptors for `duration`.
    void run(const clap_plugin_t* plugin, std::chrono::milliseconds duration)
    {
        // Either pointer may be null when the plug-in lacks the extension. They are used only for
        // registered timers and descriptors, and it is the plug-in that registers those.
        const auto* timerSupport = static_cast<const clap_plugin_timer_support_t*>(
            plugin->get_extension(plugin, CLAP_EXT_TIMER_SUPPORT));
        const auto* fdSupport = static_cast<const clap_plugin_posix_fd_support_t*>(
            plugin->get_extension(plugin, CLAP_EXT_POSIX_FD_SUPPORT));
        const auto end = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < end)
        {
            // Built anew in each pass, so descriptors added or dropped by callbacks count from the
            // next one. Being a copy, it also lets on_fd change the map while this list is walked.
            // The poll waits at most 5 ms, which paces the loop even with nothing to watch.
            std::vector<pollfd> polled;
            for (const auto& [fd, flags] : descriptors)
                polled.push_back({fd, POLLIN, 0});
            ::poll(polled.data(), polled.size(), 5);
            // Errors and hang-ups are reported as readable too, so that the plug-in finds out
            // about them when it reads.
            for (const pollfd& p : polled)
                if ((p.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                    fdSupport->on_fd(plugin, p.fd, CLAP_POSIX_FD_READ);
            const auto now = std::chrono::steady_clock::now();
            for (auto& [id, timer] : timers)
                if (now >= timer.due)
                {
                    // The next time counts from now and not from the missed due time, so late
                    // ticks do not pile up: a 16 ms timer served 50 ms late fires once, not three
                    // times.
                    timer.due = now + timer.period;
                    timerSupport->on_timer(plugin, id);
                }
        }
    }
#endif

    // Handed to the plug-in by address, so it has to stay where it is for as long as an instance
    // uses it.
    clap_host_t host{};
    Offers offers;
    // The answer of the thread check; is_audio_thread gives its opposite. Clearing it simulates a
    // call from another thread.
    bool mainThread = true;
    // Only counts the requests. No flush follows by itself, so a test that wants the pending
    // events calls flush.
    int flushRequests = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizeRequests;

    struct Timer
    {
        std::chrono::milliseconds period;
        std::chrono::steady_clock::time_point due;
    };
    // Holds just what is registered at present, so an empty map after the editor is destroyed
    // shows that it took its timers back. The same goes for descriptors.
    std::map<clap_id, Timer> timers;
    std::map<int, std::uint32_t> descriptors;

private:
    // Valid only for a clap_host_t that a Host has filled in, since the cast trusts host_data.
    static Host& of(const clap_host_t* host)
    {
        return *static_cast<Host*>(host->host_data);
    }

    // The tables are static because the plug-in keeps the pointers beyond this call. All hosts
    // share them, which works because the lambdas capture nothing and find their Host through the
    // argument.
    static const void* CLAP_ABI getExtension(const clap_host_t* clapHost, const char* id)
    {
        static const clap_host_thread_check_t threadCheck{[](const clap_host_t* h)
                                                          { return of(h).mainThread; },
                                                          [](const clap_host_t* h)
                                                          {
                                                              return !of(h).mainThread;
                                                          }};
        static const clap_host_params_t params{[](const clap_host_t*, std::uint32_t) {},
                                               [](const clap_host_t*, clap_id, std::uint32_t) {},
                                               [](const clap_host_t* h)
                                               {
                                                   // The third entry of the table is request_flush; the
                                                   // two before it, rescan and clear, do nothing.
                                                   ++of(h).flushRequests;
                                               }};
        static const clap_host_timer_support_t timerSupport{
            [](const clap_host_t* h, std::uint32_t period, clap_id* id)
            {
                Host& self = of(h);
                *id = self.nextTimer++;
                // Due at once: the first tick comes in the next pass of run, not after a full
                // period.
                self.timers[*id] = {std::chrono::milliseconds(period),
                                    std::chrono::steady_clock::now()};
                return true;
            },
            [](const clap_host_t* h, clap_id id)
            {
                // erase returns how many entries it removed, so an unknown id, or one already
                // unregistered, is answered with false.
                return of(h).timers.erase(id) == 1;
            }};
        // In the order register, modify, unregister. Registering a descriptor twice fails and
        // keeps the first flags, because emplace does not overwrite; changing them takes modify.
        static const clap_host_posix_fd_support_t fdSupport{
            [](const clap_host_t* h, int fd, std::uint32_t flags)
            { return of(h).descriptors.emplace(fd, flags).second; },
            [](const clap_host_t* h, int fd, std::uint32_t flags)
            {
                auto entry = of(h).descriptors.find(fd);
                if (entry == of(h).descriptors.end())
                    return false;
                entry->second = flags;
                return true;
            },
            [](const clap_host_t* h, int fd)
            {
                return of(h).descriptors.erase(fd) == 1;
            }};
        static const clap_host_gui_t gui{
            [](const clap_host_t*) {},
            [](const clap_host_t* h, std::uint32_t width, std::uint32_t height)
            {
                // Agrees to the resize and records it, but changes no window.
                of(h).resizeRequests.emplace_back(width, height);
                return true;
            },
            [](const clap_host_t*) { return true; }, [](const clap_host_t*) { return true; },
            [](const clap_host_t*, bool) {
            }};
        const Host& self = of(clapHost);
        // A null id becomes an empty name, which matches no extension, since a std::string cannot
        // be built from null.
        const std::string name = id != nullptr ? id : "";
        if (name == CLAP_EXT_THREAD_CHECK && self.offers.threadCheck)
            return &threadCheck;
        if (name == CLAP_EXT_PARAMS && self.offers.params)
            return &params;
        if (name == CLAP_EXT_TIMER_SUPPORT && self.offers.timers)
            return &timerSupport;
        if (name == CLAP_EXT_POSIX_FD_SUPPORT && self.offers.descriptors)
            return &fdSupport;
        if (name == CLAP_EXT_GUI)
            return &gui;
        return nullptr;
    }

    // Ids count up and are not reused within a host, so an id from an unregistered timer cannot
    // reach a newer one.
    clap_id nextTimer = 100;
};

// A plug-in made by the factory and initialised; destroyed as a host does.
class Instance
{
public:
    Instance(const Module& module, Host& host, const char* id)
    {
        // The plug-in gets the address of the host's C struct. If init fails, the pointer is kept,
        // since CLAP requires destroy even then.
        plugin = module.factory->create_plugin(module.factory, &host.host, id);
        if (plugin == nullptr || !plugin->init(plugin))
            ADD_FAILURE() << "no plug-in " << id;
    }
    ~Instance()
    {
        if (plugin != nullptr)
            plugin->destroy(plugin);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // The cast is unchecked, so the type must be the one that belongs to the id. The result is
    // null if the plug-in lacks the extension; void serves when only its presence matters.
    template <typename Extension>
    const Extension* extension(const char* id) const
    {
        return static_cast<const Extension*>(plugin->get_extension(plugin, id));
    }

    const clap_plugin_t* plugin = nullptr;
};

// Events in time order, as a host hands them over.
class InputEvents
{
public:
    // ctx points to this object, so the list must be used from where it was built: the list in a
    // copy would still read the original's events.
    InputEvents()
    {
        list.ctx = this;
        list.size = [](const clap_input_events_t* l)
        {
            return static_cast<std::uint32_t>(static_cast<InputEvents*>(l->ctx)->events.size());
        };
        list.get = [](const clap_input_events_t* l,
                      std::uint32_t index) -> const clap_event_header_t*
        {
            auto* self = static_cast<InputEvents*>(l->ctx);
            // The header is the first member of the event, so its address also serves for the
            // whole event. An index past the end gives null.
            return index < self->events.size() ? &self->events[index].header : nullptr;
        };
    }

    // Appends without sorting, so callers add events with times that never decrease.
    void addValue(std::uint32_t time, clap_id id, double value)
    {
        clap_event_param_value_t event{};
        // In order: size, time, event space, type and flags. The four -1 below make the value
        // apply to every note, port, channel and key.
        event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
        event.param_id = id;
        event.note_id = -1;
        event.port_index = -1;
        event.channel = -1;
        event.key = -1;
        event.value = value;
        events.push_back(event);
    }

    std::vector<clap_event_param_value_t> events;
    clap_input_events_t list{};
};

// What the plug-in pushes: each event's header and, for a value, the value.
// A list with a capacity refuses events beyond it, as a full host list does.
class OutputEvents
{
public:
    struct Pushed
    {
        std::uint16_t type;
        clap_id id;
        double value;
    };

    OutputEvents()
    {
        list.ctx = this;
        list.try_push = [](const clap_output_events_t* l, const clap_event_header_t* event)
        {
            auto* self = static_cast<OutputEvents*>(l->ctx);
            // Checked before anything is stored, so a capacity of 0 refuses the very first event
            // and leaves pushed empty.
            if (self->pushed.size() >= self->capacity)
                return false;
            // Copies what the tests need, because the plug-in's event need not exist after this
            // call. The type decides which struct the header belongs to, so it is tested before
            // either cast.
            Pushed pushed{event->type, 0, 0.0};
            if (event->type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto* value = reinterpret_cast<const clap_event_param_value_t*>(event);
                pushed.id = value->param_id;
                pushed.value = value->value;
            }
            else if (event->type == CLAP_EVENT_PARAM_GESTURE_BEGIN ||
                     event->type == CLAP_EVENT_PARAM_GESTURE_END)
                pushed.id = reinterpret_cast<const clap_event_param_gesture_t*>(event)->param_id;
            self->pushed.push_back(pushed);
            return true;
        };
    }

    std::vector<Pushed> pushed;
    std::size_t capacity = SIZE_MAX;
    clap_output_events_t list{};
};

// A stream over bytes that moves at most `chunk` bytes a call, as some
// hosts' streams do.
struct ByteStream
{
    // Serves both directions: reading starts at the first of the given bytes, and writing appends
    // to them. The functions find the object through ctx, so a stream is used in place and not
    // copied.
    explicit ByteStream(std::vector<std::uint8_t> bytes = {}, std::size_t chunk = SIZE_MAX)
        : bytes(std::move(bytes))
        , chunk(chunk)
    {
        in.ctx = this;
        in.read = [](const clap_istream_t* s, void* buffer, std::uint64_t size) -> std::int64_t
        {
            auto* self = static_cast<ByteStream*>(s->ctx);
            // The smallest of the request, the chunk and what is left. With 28 bytes, a chunk of 5
            // and position 25, a request for 8 gives 3; the next read gives 0, which means the
            // end.
            const std::size_t n =
                std::min<std::uint64_t>({size, self->chunk, self->bytes.size() - self->position});
            // An empty vector's data() may be null, which memcpy must not get.
            if (n > 0)
                std::memcpy(buffer, self->bytes.data() + self->position, n);
            self->position += n;
            return static_cast<std::int64_t>(n);
        };
        out.ctx = this;
        out.write = [](const clap_ostream_t* s, const void* buffer,
                       std::uint64_t size) -> std::int64_t
        {
            auto* self = static_cast<ByteStream*>(s->ctx);
            // May accept less than was offered, so the caller must go on with the rest. Writing
            // does not move position, which belongs to reading alone.
            const std::size_t n = std::min<std::uint64_t>(size, self->chunk);
            const auto* first = static_cast<const std::uint8_t*>(buffer);
            self->bytes.insert(self->bytes.end(), first, first + n);
            return static_cast<std::int64_t>(n);
        };
    }

    std::vector<std::uint8_t> bytes;
    std::size_t chunk;
    std::size_t position = 0;
    clap_istream_t in{};
    clap_ostream_t out{};
};

} // namespace clap_test
