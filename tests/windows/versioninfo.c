/* Checks the version resource of a Windows DLL the way Windows reads it (GetFileVersionInfo
 * maps the file as data, so a 64-bit process reads 32-bit DLLs as well).
 *
 *   versioninfo FILE.dll A.B.C.D NAME=TEXT...
 *
 * A.B.C.D is the file and the product version of the fixed part, and every NAME=TEXT a string
 * of the first translation (CompanyName=Quorvane, ...).
 * The closing line is "N passed, M failed"; the exit code is 1 when anything failed.
 */

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int passed, failed;

static void check (int ok, const char* what, const char* expected, const char* got)
{
    printf ("%s %s is \"%s\" (got \"%s\")\n", ok ? "ok  " : "FAIL", what, expected, got);
    if (ok)
        ++passed;
    else
        ++failed;
}

static void versionText (char* text, size_t size, DWORD high, DWORD low)
{
    snprintf (text, size, "%u.%u.%u.%u", (unsigned)HIWORD (high), (unsigned)LOWORD (high), (unsigned)HIWORD (low),
              (unsigned)LOWORD (low));
}

static void checkFixed (const VS_FIXEDFILEINFO* fixed, const char* expected)
{
    if (fixed == NULL)
    {
        check (0, "the fixed part", "present", "missing");
        return;
    }
    char text[64];
    versionText (text, sizeof text, fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    check (strcmp (text, expected) == 0, "fixed file version", expected, text);
    versionText (text, sizeof text, fixed->dwProductVersionMS, fixed->dwProductVersionLS);
    check (strcmp (text, expected) == 0, "fixed product version", expected, text);
    check (fixed->dwFileType == VFT_DLL, "file type", "DLL", fixed->dwFileType == VFT_DLL ? "DLL" : "other");
}

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf (stderr, "usage: %s FILE.dll A.B.C.D NAME=TEXT...\n", argv[0]);
        return 2;
    }

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA (argv[1], &ignored);
    void* block = size > 0 ? malloc (size) : NULL;
    if (block == NULL || ! GetFileVersionInfoA (argv[1], 0, size, block))
    {
        printf ("FAIL %s has a version resource (error %lu)\n0 passed, 1 failed\n", argv[1],
                (unsigned long)GetLastError());
        return 1;
    }

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (! VerQueryValueA (block, "\\", (void**)&fixed, &length) || length < sizeof *fixed)
        fixed = NULL;
    checkFixed (fixed, argv[2]);

    const WORD* translation = NULL;
    if (! VerQueryValueA (block, "\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4)
        translation = NULL;

    for (int i = 3; i < argc; ++i)
    {
        const char* equals = strchr (argv[i], '=');
        if (equals == NULL)
        {
            fprintf (stderr, "not NAME=TEXT: %s\n", argv[i]);
            return 2;
        }
        char name[128], path[256];
        snprintf (name, sizeof name, "%.*s", (int)(equals - argv[i]), argv[i]);
        const char* text = "";
        if (translation != NULL)
        {
            snprintf (path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], name);
            char* value = NULL;
            if (VerQueryValueA (block, path, (void**)&value, &length) && value != NULL)
                text = value;
        }
        check (strcmp (text, equals + 1) == 0, name, equals + 1, text);
    }

    free (block);
    printf ("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
