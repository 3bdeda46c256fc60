"""Prints where, relative to the install prefix given, the package goes so that this Python
finds it: Debian's own dist-packages under /usr, the local one under /usr/local, and the
site-packages of the prefix's scheme anywhere else (a user's ~/.local among them)."""
import os
import sys
import sysconfig

prefix = os.path.normpath(sys.argv[1])
if prefix == "/usr" and "deb_system" in sysconfig.get_scheme_names():
    path = sysconfig.get_path("purelib", "deb_system", vars={"base": prefix})
elif prefix == "/usr/local" and "posix_local" in sysconfig.get_scheme_names():
    path = sysconfig.get_path("purelib", "posix_local", vars={"base": "/usr"})
else:
    path = sysconfig.get_path("purelib", "posix_prefix", vars={"base": prefix})
print(os.path.relpath(path, prefix), end="")
