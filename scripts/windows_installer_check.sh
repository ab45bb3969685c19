#!/usr/bin/env bash
# Checks the Windows installer as users get it, each time in a new wine prefix. Installed
# silently (/S) for the current user under a Western and under a Russian system locale: the
# files are the zip's (with the uninstaller beside them), the Start-menu entry is named in the
# system's language and the window's stored language follows it, the list of installed programs
# has the entry with name, version, publisher, size and icon, both programs give the version of
# the installer's name; quor.exe goes on the user's PATH when asked (/AddToPath). Installed for
# all users too (wine's user is an administrator). Every uninstall must leave no file of it, no
# entry and no PATH addition, and keep the window's stored settings. In each per-user install the
# window's batch is run by key events (scripts/window_batch_check.sh) with a file name of the
# system's script, which the window's default code page of names must take: the same bytes as
# the Linux quor in code page 1252 on the Western system and 1251 on the Russian one.
#   scripts/windows_installer_check.sh INSTALLER ZIP LINUX_QUOR
set -euo pipefail
installer=$(realpath "$1")
zip=$(realpath "$2")
linux_quor=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
wine=$(command -v wine64 || command -v wine)
# quor-0.1.0-windows-x86_64.exe: 0.1.0
version=$(basename "$installer" | sed -E 's/^quor-(.*)-windows-x86_64\.exe$/\1/')

work=$(mktemp -d)
export WINEARCH=win64 WINEDEBUG=-all
unset WINEPATH WINEPREFIX
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The system locales, made for wine alone (the machine may have none but C).
export LOCPATH=$work/locales
mkdir -p "$LOCPATH"
for locale in en_US ru_RU; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null ||
    [ -e "$LOCPATH/$locale.UTF-8/LC_CTYPE" ] || { echo "localedef $locale failed" >&2; exit 1; }
done

mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
zip_folder=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)

fail() { echo "FAILED: $*" >&2; exit 1; }
# reg_value KEY NAME: the value's data as reg query shows it, empty when there is none.
reg_value() { { "$wine" reg query "$1" /v "$2" 2>/dev/null || true; } | tr -d '\r' | sed -nE "s/^ +$2 +REG_[A-Z_]+ +//p"; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# windows_folder %NAME%: where a folder of the environment lies, as a path of this machine.
windows_folder() { unix_path "$("$wine" cmd /c echo "$1" | tr -d '\r')"; }

# new_prefix NAME LOCALE: a new wine prefix under the system locale LOCALE.
new_prefix() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  export WINEPREFIX=$work/$1 LANG=$2.UTF-8 LC_ALL=$2.UTF-8
  # Without .NET and the HTML engine, whose installers would ask on the display.
  WINEDLLOVERRIDES="mscoree=;mshtml=" "$wine" wineboot -i >/dev/null 2>&1
}

# files_of FOLDER: the files of FOLDER with a digest of each, in a stable order.
files_of() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# check_entry KEY FOLDER: the uninstall entry of the list of installed programs.
check_entry() {
  local key=$1 folder=$2 at
  at=$(winepath -w "$folder" 2>/dev/null | tr -d '\r')
  [ "$(reg_value "$key" DisplayName)" = "Quor Compressor" ] || fail "DisplayName of $key"
  [ "$(reg_value "$key" DisplayVersion)" = "$version" ] || fail "DisplayVersion of $key is not $version"
  [ "$(reg_value "$key" Publisher)" = "Velmaroot" ] || fail "Publisher of $key"
  [ "$(reg_value "$key" DisplayIcon)" = "$at\\quor-compressor.exe,0" ] || fail "DisplayIcon of $key"
  [ "$(reg_value "$key" InstallLocation)" = "$at" ] || fail "InstallLocation of $key"
  local size kib
  size=$(reg_value "$key" EstimatedSize)
  kib=$(du -sk "$folder" | cut -f1)
  # In KiB, as the system's list shows it; du counts whole blocks.
  [ $((size)) -gt $((kib * 9 / 10)) ] && [ $((size)) -le "$kib" ] || fail "EstimatedSize $size of $key, $kib KiB on disk"
  echo "uninstall entry $key: Quor Compressor $version, Velmaroot, $((size)) KiB, icon quor-compressor.exe"
}

# uninstall FOLDER KEY SHORTCUT: the quiet uninstall of the entry, then nothing of it left.
uninstall() {
  local folder=$1 key=$2 shortcut=$3 command program
  command=$(reg_value "$key" QuietUninstallString)
  # "C:\...\uninstall.exe" /S
  program=$(sed -nE 's/^"([^"]+)" \/S$/\1/p' <<< "$command")
  [ -n "$program" ] || fail "QuietUninstallString of $key: $command"
  # The uninstaller runs from a copy of itself in the temporary folder: wait for every process.
  "$wine" "$program" /S
  wineserver -w
  [ ! -e "$folder" ] || { find "$folder" >&2; fail "the uninstall left files in $folder"; }
  [ ! -e "$shortcut" ] || fail "the uninstall left $shortcut"
  ! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the uninstall left $key"
  [ -n "$(reg_value 'HKCU\Software\Velmaroot' Language)" ] || fail "the uninstall took the stored language"
  echo "uninstalled: no file, no Start-menu entry and no $key left; the stored settings kept"
}

user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorCompressor'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorCompressor'

# per_user LOCALE SHORTCUT_NAME LANGUAGE [installer options]: installs for the current user and
# checks what it installed.
per_user() {
  local locale=$1 name=$2 language=$3
  shift 3
  new_prefix "user-$locale" "$locale"
  "$wine" "$installer" /S /CurrentUser "$@" || fail "the installer ended with status $?"
  local folder shortcut
  folder=$(unix_path "$(reg_value "$user_key" InstallLocation)")
  [ "$folder" = "$(windows_folder %LOCALAPPDATA%)/Programs/Quor Compressor" ] && [ -d "$folder" ] ||
    fail "not installed into the user's local programs folder ($folder)"
  echo "$locale: installed for the current user into $(reg_value "$user_key" InstallLocation)"
  diff <(files_of "$zip_folder") <(files_of "$folder" | grep -v ' \./uninstall\.exe$') ||
    fail "the installed files are not the zip's"
  [ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
  echo "the installed files are the zip's $(find "$zip_folder" -type f | wc -l), byte for byte, and uninstall.exe"
  shortcut="$(windows_folder %APPDATA%)/Microsoft/Windows/Start Menu/Programs/$name.lnk"
  [ -f "$shortcut" ] || { find "$WINEPREFIX/drive_c" -name '*.lnk' >&2; fail "no Start-menu entry $name"; }
  echo "Start-menu entry: $name"
  [ "$(reg_value 'HKCU\Software\Velmaroot' Language)" = "$language" ] || fail "the stored language is not $language"
  echo "the window's stored language: $language"
  check_entry "$user_key" "$folder"
  [ "$("$wine" "$folder/quor.exe" --version | tr -d '\r')" = "quor $version" ] || fail "quor.exe --version"
  [ "$("$wine" "$folder/quor-compressor.exe" --version | tr -d '\r')" = "quor-compressor $version" ] ||
    fail "quor-compressor.exe --version"
  echo "quor.exe and quor-compressor.exe --version: $version, as the installer's name"
  installed=$folder
  installed_shortcut=$shortcut
}

# Western system: the installer's defaults.
per_user en_US "Quor Compressor" 0x0
"$here/window_batch_check.sh" "$installed" "$linux_quor" "$work/batch-en_US" 1252 || fail "the window's batch, Western system"
path_before=$(reg_value 'HKCU\Environment' Path)
case ";$path_before;" in *"Quor Compressor"*) fail "the PATH was changed without /AddToPath";; esac
uninstall "$installed" "$user_key" "$installed_shortcut"

# Russian system, with quor.exe on the user's PATH.
per_user ru_RU "Компрессор Quor" 0x1 /AddToPath
"$here/window_batch_check.sh" "$installed" "$linux_quor" "$work/batch-ru_RU" 1251 || fail "the window's batch, Russian system"
installed_at=$(reg_value "$user_key" InstallLocation)
case ";$(reg_value 'HKCU\Environment' Path);" in
  *";$installed_at;"*) echo "quor.exe is on the user's PATH" ;;
  *) fail "the user's PATH does not hold $installed_at" ;;
esac
[ "$("$wine" cmd /c "quor --version" | tr -d '\r')" = "quor $version" ] || fail "quor is not found through the PATH"
uninstall "$installed" "$user_key" "$installed_shortcut"
case ";$(reg_value 'HKCU\Environment' Path);" in
  *";$installed_at;"*) fail "the uninstall left $installed_at on the PATH" ;;
esac
echo "the uninstall took it off the PATH"

# For all users: what an administrator's run gives.
new_prefix all-users en_US
"$wine" "$installer" /S || fail "the installer ended with status $?"
folder=$(unix_path "$(reg_value "$machine_key" InstallLocation)")
[ -f "$folder/quor-compressor.exe" ] || fail "nothing installed for all users"
echo "for all users: installed into $(reg_value "$machine_key" InstallLocation)"
check_entry "$machine_key" "$folder"
shortcut="$(windows_folder %ALLUSERSPROFILE%)/Microsoft/Windows/Start Menu/Programs/Quor Compressor.lnk"
[ -f "$shortcut" ] || fail "no Start-menu entry for all users"
uninstall "$folder" "$machine_key" "$shortcut"
echo "The Windows installer installs, runs and uninstalls as it should"
