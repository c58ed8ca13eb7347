# Every third-party library the project links, found once here. Imported targets:
#   PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::SQLITE3 PkgConfig::ICU PkgConfig::BULLET
#   PkgConfig::OPENAL PkgConfig::CURL PkgConfig::SODIUM PkgConfig::HTTPLIB PkgConfig::LIBPQ
#   OpenSSL::Crypto nlohmann_json::nlohmann_json GTest::gtest GTest::gmock benchmark::benchmark zarn::stb
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

# stb is header-only here: exactly one .cpp of ours defines the implementation macros.
add_library(zarn_stb INTERFACE)
target_include_directories(zarn_stb SYSTEM INTERFACE /usr/include/stb)
add_library(zarn::stb ALIAS zarn_stb)
