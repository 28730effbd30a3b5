#pragma once
// Requests to the game service and the maker's service: addresses, payload fields in their order,
// and the reading of answers. Every request is a GET whose last path segment is the signed payload.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/global1.hpp"
#include "platform/network.hpp"

namespace game::requests {

// A number as a payload field: whole numbers in decimal without fraction or exponent.
std::string number(double v);
// Fields joined by "|"; nothing in a field is escaped.
std::string join(const std::vector<std::string>& fields);

// "http://" + ip + ":" + port + url + method + "/" + cipherText(text)
std::string gameAddress(std::string_view method, std::string_view text);
// zethBank + "ZethBankSv.svc/" + method + "/" + cipherText(text)
std::string makerAddress(std::string_view method, std::string_view text);

// Payload texts, fields in the order the services read them.
std::string getInfoText(const std::string& deviceId);
std::string setNameText(const std::string& deviceId, const std::string& name);
// Restore form: the device, then StateId, Star, Point of every stage whose UnLock is 1.
std::string sentResultRestoreText(const std::string& deviceId, const PlayerRecord& saved);
// Result form: the device, stage, value, stars.
std::string sentResultText(const std::string& deviceId, int stage, double value, int stars);
std::string getTopServerText(const std::string& deviceId, int first, int second);
// The device identifier read backwards, "7", Publisher, the device model.
std::string userDeviceText(const std::string& deviceId, const std::string& model);
std::string getMoreGameText();

// Sends a GET, once a device identifier made this run is on disk (pf::system::keepDeviceId). Every
// call ends in exactly one completion: an address the network refuses to start completes as a
// network error in the next frame.
void send(const std::string& address, pf::network::Completion done);

// The answer decoded as JSON, or nothing for a network error or a text that is not JSON.
std::optional<Json> decode(const pf::network::Response& r);
// A usable GetInfo answer: a well-formed player record for this device.
std::optional<PlayerRecord> infoAnswer(const pf::network::Response& r, const std::string& deviceId);
// A usable GetTopServer answer: 18 well-formed lists.
std::optional<TopServer> topServerAnswer(const pf::network::Response& r);

}  // namespace game::requests
