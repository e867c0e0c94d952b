#include "lv2/lv2_turtle.h"

#include "lv2/lv2_identity.h"
#include "lv2/lv2_ports.h"
#include "module/factory_entries.h"
#include "module/module_identity.h"

#include <charconv>
#include <string>

namespace ferrovane::lv2
{

namespace
{

constexpr const char* kLicenseUri = "urn:vornhage:ferrovane:license";

void writePrefixes(std::ostream& out)
{
    out << "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
           "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
           "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
           "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n";
}

// A Turtle decimal: the shortest text that reads back as the same float,
// always with a point.
std::string decimal(float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    std::string result(text, written.ptr);
    if (result.find('.') == std::string::npos)
        result += ".0";
    return result;
}

void writeControlPort(std::ostream& out, const ControlPort& port)
{
    const float defaultValue = portFromNormalized(port, port.parameter.defaultNormalized);
    out << "\t\ta lv2:InputPort, lv2:ControlPort ;\n"
        << "\t\tlv2:index " << port.index << " ;\n"
        << "\t\tlv2:symbol \"" << port.symbol << "\" ;\n"
        << "\t\tlv2:name \"" << port.name << "\" ;\n";
    if (port.scale == PortScale::DriveText)
    {
        // The text that the VST 3 parameter shows, "%.2f", with its units.
        out << "\t\tlv2:default " << decimal(defaultValue) << " ;\n"
            << "\t\tlv2:minimum " << decimal(static_cast<float>(-kDriveTextLimit)) << " ;\n"
            << "\t\tlv2:maximum " << decimal(static_cast<float>(kDriveTextLimit)) << " ;\n"
            << "\t\tunits:unit [\n"
            << "\t\t\ta units:Unit ;\n"
            << "\t\t\trdfs:label \"decibels\" ;\n"
            << "\t\t\tunits:symbol \"" << port.parameter.units << "\" ;\n"
            << "\t\t\tunits:render \"%.2f " << port.parameter.units << "\"\n"
            << "\t\t]\n";
        return;
    }
    // A two-state switch.
    if (port.scale == PortScale::Inverted)
        out << "\t\tlv2:designation lv2:enabled ;\n";
    out << "\t\tlv2:portProperty lv2:toggled, lv2:integer ;\n"
        << "\t\tlv2:default " << static_cast<int>(defaultValue) << " ;\n"
        << "\t\tlv2:minimum 0 ;\n"
        << "\t\tlv2:maximum " << port.parameter.stepCount << "\n";
}

void writeAudioPort(std::ostream& out, std::uint32_t index, const AudioPortNames& names,
                    const char* direction)
{
    out << "\t\ta lv2:" << direction << ", lv2:AudioPort ;\n"
        << "\t\tlv2:index " << index << " ;\n"
        << "\t\tlv2:symbol \"" << names.symbol << "\" ;\n"
        << "\t\tlv2:name \"" << names.name << "\"\n";
}

void writePlugin(std::ostream& out, const Variant& variant)
{
    out << '<' << variant.uri << ">\n"
        << "\ta lv2:Plugin, doap:Project, lv2:WaveshaperPlugin ;\n"
        << "\tdoap:name \"" << variant.name << "\" ;\n"
        << "\tdoap:maintainer [\n\t\tfoaf:name \"" << FERROVANE_VENDOR << "\"\n\t] ;\n"
        << "\tdoap:license <" << kLicenseUri << "> ;\n"
        << "\tdoap:release [\n\t\tdoap:revision \"" << kModuleVersion << "\"\n\t] ;\n"
        << "\tlv2:minorVersion " << FERROVANE_LV2_MINOR_VERSION << " ;\n"
        << "\tlv2:microVersion " << FERROVANE_LV2_MICRO_VERSION << " ;\n"
        << "\tlv2:optionalFeature lv2:hardRTCapable ;\n"
        << "\tui:ui <" << kUiUri << "> ;\n"
        << "\tlv2:port [\n";
    const char* separator = "\t] , [\n";
    for (std::uint32_t i = 0; i < kControlPortCount; ++i)
    {
        writeControlPort(out, *kControlPorts[i]);
        out << separator;
    }
    for (std::uint32_t c = 0; c < variant.channels(); ++c)
    {
        writeAudioPort(out, variant.inputPort(c), variant.inputs[c], "InputPort");
        out << separator;
    }
    for (std::uint32_t c = 0; c < variant.channels(); ++c)
    {
        writeAudioPort(out, variant.outputPort(c), variant.outputs[c], "OutputPort");
        out << (c + 1 < variant.channels() ? separator : "\t] .\n\n");
    }
}

} // namespace

void writeManifest(std::ostream& out)
{
    writePrefixes(out);
    for (const Variant* variant : kVariants)
        out << '<' << variant->uri << ">\n"
            << "\ta lv2:Plugin ;\n"
            << "\tlv2:binary <" << FERROVANE_LV2_BINARY << "> ;\n"
            << "\trdfs:seeAlso <" << kPluginsFile << "> .\n\n";
    out << '<' << kUiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tui:binary <" << FERROVANE_LV2_UI_BINARY << "> ;\n"
        << "\trdfs:seeAlso <" << kUiFile << "> .\n";
}

void writePlugins(std::ostream& out)
{
    writePrefixes(out);
    out << '<' << kLicenseUri << ">\n"
        << "\trdfs:label \"Proprietary\" ;\n"
        << "\trdfs:comment \"Copyright " << FERROVANE_VENDOR << ". All rights reserved.\" .\n\n";
    for (const Variant* variant : kVariants)
        writePlugin(out, *variant);
}

void writeUi(std::ostream& out)
{
    writePrefixes(out);
    // Instantiation fails without a parent window, but the feature is only
    // declared optional: every host that embeds an X11 UI passes one, and a
    // required feature is one more thing for a host to turn the UI down for.
    // The host's idle calls drive the refresh and the events; resizing and
    // touch are used when offered.
    out << '<' << kUiUri << ">\n"
        << "\ta ui:X11UI ;\n"
        << "\tlv2:optionalFeature ui:parent, ui:idleInterface, ui:resize, ui:touch ;\n"
        << "\tlv2:extensionData ui:idleInterface .\n";
}

} // namespace ferrovane::lv2
