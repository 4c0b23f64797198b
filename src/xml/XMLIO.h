#pragma once

// The whole XML interface, for those who both read and write.
#include "xml/CFileReader.h"
#include "xml/CFileWriter.h"
