/*
 * Ejects the drive mounted at a folder by calling UDisks2 over GDBus. isAvailable checks that a
 * system bus exists and that the service is owned or can be started on demand. eject then opens
 * its own connection and lists every managed object to find the block mounted at the folder and
 * its drive. It unmounts the file system, then powers the drive off when the drive reports it can.
 * GLib connections, variants and errors sit in unique_ptrs with deleters, so each early return
 * releases them.
 */
#include "common/UDisks2Ejector.h"

#include <gio/gio.h>

#include <memory>

namespace common
{
namespace
{
    constexpr const char* service = "org.freedesktop.UDisks2";
    // Used by every call made through call(); the NameHasOwner query in isAvailable uses its own
    // 5000 ms.
    constexpr int callTimeoutMs = 30000; // an unmount flushes what is still cached for the stick

    // Releases only non-null pointers, so a Connection holding a failed connect result can still
    // be destroyed.
    struct GObjectDeleter
    {
        void operator() (gpointer p) const
        {
            if (p != nullptr)
                g_object_unref (p);
        }
    };
    struct VariantDeleter
    {
        void operator() (GVariant* v) const
        {
            if (v != nullptr)
                g_variant_unref (v);
        }
    };
    struct ErrorDeleter
    {
        void operator() (GError* e) const
        {
            if (e != nullptr)
                g_error_free (e);
        }
    };

    using Connection = std::unique_ptr<GDBusConnection, GObjectDeleter>;
    using Variant = std::unique_ptr<GVariant, VariantDeleter>;
    using Error = std::unique_ptr<GError, ErrorDeleter>;

    // Empty when no error is set. The remote error name is stripped in place, so the caller's
    // Error holds the shortened text afterwards too.
    juce::String messageOf (const Error& error)
    {
        if (error == nullptr)
            return {};

        // D-Bus errors carry their name in front ("GDBus.Error:org....: text").
        g_dbus_error_strip_remote_error (error.get());
        return juce::String (juce::CharPointer_UTF8 (error->message));
    }

    /** The system bus, or null. Only a bus that exists is connected to: no
        bus daemon is ever started for this. */
    Connection connect (const juce::String& address, juce::String& whyNot)
    {
        // Both branches report through rawError, which is wrapped in an Error right away so it is
        // freed on every path.
        GError* rawError = nullptr;
        GDBusConnection* connection = nullptr;

        // With an address, a private connection is made that authenticates and registers as a bus
        // client. Otherwise a new reference to the shared system-bus connection is taken, and the
        // Connection deleter releases it.
        if (address.isNotEmpty())
            connection = g_dbus_connection_new_for_address_sync (address.toRawUTF8(),
                                                                 (GDBusConnectionFlags) (G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                                 nullptr,
                                                                 nullptr,
                                                                 &rawError);
        else
            connection = g_bus_get_sync (G_BUS_TYPE_SYSTEM, nullptr, &rawError);

        const Error error (rawError);
        // whyNot is written only on failure; on success it keeps whatever the caller passed in.
        if (connection == nullptr)
            whyNot = messageOf (error);

        return Connection (connection);
    }

    // A synchronous call to the UDisks2 service; a null replyType accepts a reply of any
    // signature. error is reset on every call, so after a success it is empty and any earlier
    // error is freed.
    Variant call (GDBusConnection* connection, const char* path, const char* interface, const char* method, GVariant* parameters, const char* replyType, Error& error)
    {
        GError* rawError = nullptr;
        auto* reply = g_dbus_connection_call_sync (connection, service, path, interface, method, parameters, replyType != nullptr ? G_VARIANT_TYPE (replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE, callTimeoutMs, nullptr, &rawError);
        error.reset (rawError);
        return Variant (reply);
    }

    /** The block object whose file system is mounted at the folder, and its
        drive when that drive can be powered off. */
    bool findBlockAndDrive (GDBusConnection* connection, const juce::File& mountPoint, juce::String& block, juce::String& drive, Error& error)
    {
        // One GetManagedObjects call returns every object with all its interfaces and properties,
        // so the search needs no further round trips. A null reply means error is set.
        const auto managed = call (connection, "/org/freedesktop/UDisks2", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})", error);

        if (managed == nullptr)
            return false;

        GVariantIter* objects = nullptr;
        // objects is a new iterator that must be freed by hand. g_variant_iter_loop releases the
        // previous round's interfaces by itself.
        g_variant_get (managed.get(), "(a{oa{sa{sv}}})", &objects);

        const char* objectPath = nullptr;
        GVariant* interfaces = nullptr;
        // Drives are gathered over the whole listing because a drive object may come after its
        // block. The filter is applied only after the loop.
        juce::StringArray drivesThatPowerOff;

        while (g_variant_iter_loop (objects, "{&o@a{sa{sv}}}", &objectPath, &interfaces))
        {
            if (const Variant driveProps (g_variant_lookup_value (interfaces, "org.freedesktop.UDisks2.Drive", G_VARIANT_TYPE ("a{sv}"))); driveProps != nullptr)
            {
                gboolean canPowerOff = FALSE;
                // A drive is kept only when CanPowerOff is present and true.
                if (g_variant_lookup (driveProps.get(), "CanPowerOff", "b", &canPowerOff) && canPowerOff)
                    drivesThatPowerOff.add (objectPath);
            }

            const Variant filesystem (g_variant_lookup_value (interfaces, "org.freedesktop.UDisks2.Filesystem", G_VARIANT_TYPE ("a{sv}")));
            const Variant blockProps (g_variant_lookup_value (interfaces, "org.freedesktop.UDisks2.Block", G_VARIANT_TYPE ("a{sv}")));

            // Only an object with both a file system and a block interface can be the mounted
            // device.
            if (filesystem == nullptr || blockProps == nullptr)
                continue;

            const Variant mountPoints (g_variant_lookup_value (filesystem.get(), "MountPoints", G_VARIANT_TYPE ("aay")));

            if (mountPoints == nullptr)
                continue;

            // MountPoints is an array of byte strings. Each one is compared with the folder as a
            // juce::File.
            for (gsize i = 0; i < g_variant_n_children (mountPoints.get()); ++i)
            {
                const Variant bytes (g_variant_get_child_value (mountPoints.get(), i));
                const juce::String path (juce::CharPointer_UTF8 (g_variant_get_bytestring (bytes.get())));

                // The first object mounted at the folder wins; once block is set, later matches
                // are skipped.
                if (block.isNotEmpty() || juce::File (path) != mountPoint)
                    continue;

                block = objectPath;

                // drive is taken from the block's Drive property. A block without one leaves drive
                // empty, so eject only unmounts.
                if (const Variant driveValue (g_variant_lookup_value (blockProps.get(), "Drive", G_VARIANT_TYPE_OBJECT_PATH)); driveValue != nullptr)
                    drive = g_variant_get_string (driveValue.get(), nullptr);
            }
        }

        g_variant_iter_free (objects);

        // A drive missing from the power-off list is cleared. An empty drive is never in the list,
        // so it stays empty.
        if (! drivesThatPowerOff.contains (drive))
            drive.clear();

        // Also true when nothing matched; the caller detects that case by an empty block.
        return true;
    }

    // Returns a floating variant holding an empty options dictionary. It is built afresh for each
    // call because the call consumes it.
    GVariant* noOptions() { return g_variant_new ("(a{sv})", nullptr); }
} // namespace

UDisks2Ejector::UDisks2Ejector (juce::String address)
    : busAddress (std::move (address))
{
}

bool UDisks2Ejector::isAvailable()
{
    // Without a system bus there is nobody to ask; not even a connection is tried.
    if (busAddress.isEmpty() && juce::SystemStats::getEnvironmentVariable ("DBUS_SYSTEM_BUS_ADDRESS", {}).isEmpty()
        && ! juce::File ("/run/dbus/system_bus_socket").exists() && ! juce::File ("/var/run/dbus/system_bus_socket").exists())
        return false;

    juce::String whyNot;
    const auto connection = connect (busAddress, whyNot);

    if (connection == nullptr)
        return false;

    GError* rawError = nullptr;
    // Asks the bus daemon itself whether the UDisks2 name has an owner right now, with a shorter
    // timeout than the eject calls.
    auto* reply = g_dbus_connection_call_sync (connection.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner", g_variant_new ("(s)", service), G_VARIANT_TYPE ("(b)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &rawError);
    const Error ownerError (rawError);
    const Variant answer (reply);
    gboolean hasOwner = FALSE;

    // A failed query leaves answer null and hasOwner false, so the method returns false.
    if (answer != nullptr)
        g_variant_get (answer.get(), "(b)", &hasOwner);

    // Not running yet is fine where the bus can start it on demand.
    return hasOwner == TRUE || (answer != nullptr && juce::File ("/usr/share/dbus-1/system-services/org.freedesktop.UDisks2.service").existsAsFile());
}

juce::Result UDisks2Ejector::eject (const juce::File& mountPoint)
{
    // isAvailable opens and closes a connection of its own, so each eject reaches the bus twice.
    if (! isAvailable())
        return juce::Result::fail (TRANS ("UDisks2 is not available on this system."));

    juce::String whyNot;
    const auto connection = connect (busAddress, whyNot);

    if (connection == nullptr)
        return juce::Result::fail (whyNot);

    Error error;
    juce::String block, drive;

    // False here means GetManagedObjects itself failed.
    if (! findBlockAndDrive (connection.get(), mountPoint, block, drive, error))
        return juce::Result::fail (messageOf (error));

    if (block.isEmpty())
        return juce::Result::fail (TRANS ("No mounted drive was found at {folder}.").replace ("{folder}", mountPoint.getFullPathName()));

    // Unmount is sent to the block's object path; the reply is not read, so no reply type is
    // given.
    if (call (connection.get(), block.toRawUTF8(), "org.freedesktop.UDisks2.Filesystem", "Unmount", noOptions(), nullptr, error) == nullptr)
        return juce::Result::fail (messageOf (error));

    // Unmounted means safe to pull; a drive that cannot be powered off
    // (a card reader's slot) is done here.
    if (drive.isNotEmpty())
        if (call (connection.get(), drive.toRawUTF8(), "org.freedesktop.UDisks2.Drive", "PowerOff", noOptions(), nullptr, error) == nullptr)
            return juce::Result::fail (messageOf (error));

    return juce::Result::ok();
}
} // namespace common
