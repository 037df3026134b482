// Asio's and Beast's compiled parts, built once for every program: the units that use
// them compile with BOOST_ASIO_SEPARATE_COMPILATION and BOOST_BEAST_SEPARATE_COMPILATION
// (this library's public definitions) and so leave these out.

#include <utility>  // boost 1.74 asio needs it before its own headers

#include <boost/asio/impl/src.hpp>
#include <boost/asio/ssl/impl/src.hpp>
#include <boost/beast/src.hpp>
