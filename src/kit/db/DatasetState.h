#pragma once

namespace kit {

enum class DatasetState { Inactive, Browse, Edit, Insert };

} // namespace kit
