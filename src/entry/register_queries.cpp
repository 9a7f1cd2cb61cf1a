#include "entry/register_queries.h"

#include "entry/national.h"

namespace brevant {

int RegisterQueries::SerialProtocolMID(int mid) const {
    const CountryEntry& entry = m_register.Entry(mid);
    return entry.InUse ? entry.SerialProtocolMID : mid;
}

int RegisterQueries::GetCountryClass(int mid) const {
    return brevant::GetCountryClass(m_register, mid);
}

std::string RegisterQueries::GetCountryName(int mid) const {
    return m_register.Entry(mid).Name;
}

} // namespace brevant
